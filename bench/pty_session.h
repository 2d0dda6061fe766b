// A program run on a pseudo-terminal of 80 x 25 with TERM=xterm-256color:
// keys are written to it and its output is read until an expected sequence.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::bench {

using Clock = std::chrono::steady_clock;

class PtySession {
 public:
  // Starts `argv` in `folder`. `extra_env` holds NAME=value settings.
  PtySession(const std::vector<std::string>& argv, const std::filesystem::path& folder,
             const std::vector<std::string>& extra_env = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void write(std::string_view bytes);
  // Reads until `marker` appears in the output that arrived after the last
  // call returned. False when `timeout` passes or the program ends first.
  bool read_until(std::string_view marker, std::chrono::milliseconds timeout);
  // Reads until the program has closed the terminal, then waits for it;
  // returns its resource use.
  rusage wait_exit(std::chrono::milliseconds timeout);
  std::size_t bytes_read() const { return total_; }
  // The program's peak resident memory so far (VmHWM), in KiB. Not wait4's
  // ru_maxrss: that also holds the forked copy of this process before exec.
  long peak_memory_kb() const;

 private:
  bool read_some(Clock::time_point deadline);

  int master_ = -1;
  pid_t child_ = -1;
  std::string pending_;  // output not yet matched
  std::size_t total_ = 0;
};

// The median and the 99th percentile of `samples`, in the same unit.
struct Spread {
  double median = 0;
  double p99 = 0;
};
Spread spread(std::vector<double> samples);

}  // namespace bbsdir::bench
