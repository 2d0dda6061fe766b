/*
 * Serves a list of loopback boards from a script inside its own network namespace, imports the
 * list into a source tree, and times the probe tool over it through the measured-run wrapper,
 * whose log gives CPU time and peak memory. The same namespace start-up is timed on its own and
 * subtracted. The probe's summary gives the call time, and the written boards.json gives the
 * number that answered.
 */
#include "probe_bench.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testing/file_text.h"
#include "tools/listing/listing_json.h"
#include "tools/probe/call_request.h"
#include "tools/program/commands.h"

namespace bbsdir::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wraps text in single quotes for the shell and turns each quote into '\'' so that it closes,
// escapes and reopens: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Boards on ports 3000.. as loopback_boards.py --many serves them.
std::string loopback_list(int boards) {
  // Two boards give "Loopback 0" on port 3000 and "Loopback 1" on 3001, each with one telnet
  // service.
  std::string list = "[";
  for (int i = 0; i < boards; ++i) {
    if (i > 0) list += ",\n";
    list += "{\"name\": \"Loopback " + std::to_string(i) +
            "\", \"service\": [{\"protocol\": \"telnet\", \"address\": \"127.0.0.1\", \"port\": " +
            std::to_string(3000 + i) + "}]}";
  }
  return list + "]\n";
}

double wall_seconds(const std::string& command) {
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  // A command that is killed by a signal or ends nonzero throws, so no figure comes from a failed
  // run.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("failed: " + command);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

ProbeFigures measure_probe(const fs::path& scratch, const std::string& data_tool,
                           const std::string& measured_run, const fs::path& boards_script,
                           int boards, int jobs, double timeout_s) {
  std::ofstream(scratch / "list.json") << loopback_list(boards);
  const fs::path source = scratch / "src";
  std::ostringstream out, err;
  if (tools::run_tool(
          {"import", "--format", "json", (scratch / "list.json").string(), source.string()}, out,
          err) != 0)
    throw std::runtime_error("import failed: " + err.str());

  const std::string boards_up = "unshare --net python3 " + quoted(boards_script.string()) +
                                " --many " + std::to_string(boards) + " -- ";
  const fs::path log = scratch / "measured.log";
  // Running `true` under the same prefix measures starting the boards alone, which is taken off
  // the whole time below.
  const double start_up = wall_seconds(boards_up + "true");
  const double whole = wall_seconds(
      boards_up + quoted(measured_run) + " " + quoted(log.string()) + " " + quoted(data_tool) +
      " probe " + quoted(source.string()) + " --jobs " + std::to_string(jobs) + " --timeout " +
      std::to_string(timeout_s) + " >" + quoted((scratch / "said").string()));

  ProbeFigures figures;
  figures.wall_s = whole - start_up;
  // "called 1000 services in 7.1 s: ..."
  const std::string said = testing::file_text(scratch / "said");
  const std::size_t in = said.find(" in ");
  if (in == std::string::npos) throw std::runtime_error("probe said: " + said);
  // stod stops at the first character that is not part of a number, so " 7.1 s: ..." gives 7.1.
  figures.calls_s = std::stod(said.substr(in + 4));
  const tools::ListingRead read = tools::read_listing(source / "boards.json");
  if (!read.listing) throw std::runtime_error(read.error);
  for (const tools::Board& board : read.listing->boards)
    figures.answered += board.services.at(0).check.outcome == "answered" ? 1 : 0;
  long long user_us = 0, system_us = 0;
  int status = 0;
  char comma;
  std::istringstream line(testing::file_text(log));
  // Reads the first four comma-separated fields of the log's first line; the two size fields after
  // them are not read.
  line >> figures.peak_kb >> comma >> user_us >> comma >> system_us >> comma >> status;
  figures.cpu_s = static_cast<double>(user_us + system_us) / 1e6;
  // A third answer and go quiet, a third are silent to the end, a third
  // refuse at once.
  const auto timeout_ms = static_cast<std::int64_t>(timeout_s * 1000);
  const double quiet_s = static_cast<double>(tools::quiet_period_ms(timeout_ms)) / 1000;
  // With 1000 boards, 334 answer and 333 stay silent; the closed third refuse at once and add
  // nothing.
  const int answering = (boards + 2) / 3, silent = (boards + 1) / 3;
  figures.ideal_s = (answering * quiet_s + silent * timeout_s) / jobs;
  return figures;
}

}  // namespace bbsdir::bench
