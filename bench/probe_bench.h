// The probe benchmark: `bbsdir-data probe --jobs 64` over 1,000 boards on
// the loopback (tests/probe/loopback_boards.py --many), a third answering
// with a login screen, a third silent, a third closed, all inside a network
// namespace of its own (unshare --net), beside the ideal: boards / jobs x
// the time each outcome needs.
#pragma once

#include <filesystem>
#include <string>

namespace bbsdir::bench {

struct ProbeFigures {
  double wall_s = 0;   // probe's wall time (starting the boards taken off)
  double calls_s = 0;  // of which the calls, as probe tells it; the rest is
                       // reading, recomposing and writing the tree
  double ideal_s = 0;  // boards / jobs x the time each outcome needs
  double cpu_s = 0;    // probe's user + system time
  long peak_kb = 0;    // probe's peak resident memory
  int answered = 0;    // boards that answered, as boards.json records them
};

// Throws when unshare, python3 or the probe fails.
ProbeFigures measure_probe(const std::filesystem::path& scratch, const std::string& data_tool,
                           const std::string& measured_run,
                           const std::filesystem::path& boards_script, int boards, int jobs,
                           double timeout_s);

}  // namespace bbsdir::bench
