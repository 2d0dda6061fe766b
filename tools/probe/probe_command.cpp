/*
 * Runs the probe command. It reads and bounds the options, then loads the imported tree. Before
 * any call is made, it checks that every board can be called and that the tree's folders can be
 * written. It then runs all calls through make_calls while a progress line is shown, records the
 * results into a copy of the listing, recomposes the tree and writes it in place, and prints a
 * tally. Diagnostics gather along the way and are printed once, just before the exit status is
 * returned.
 */
#include "tools/probe/probe_command.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>

#include "tools/base/command_parser.h"
#include "tools/base/file_io.h"
#include "tools/composer/tree_writer.h"
#include "tools/listing/imported_tree.h"
#include "tools/probe/call_loop.h"
#include "tools/probe/check_record.h"
#include "tools/probe/probe_progress.h"
#include "tools/probe/probe_tree.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// Upper bound for --jobs; it also bounds what make_room_for asks for, at most 1024 + 64
// descriptors.
constexpr int kMostJobs = 1024;
constexpr double kLongestTimeout = 600;

struct ProbeOptions {
  std::string source;
  int jobs = 64;
  double timeout_seconds = 10;
};

// Returns an exit status when the command must stop now (help shown, bad usage), or nullopt to go
// on with `options` filled in.
std::optional<int> read_probe_options(const Arguments& args, ProbeOptions& options,
                                      std::ostream& out, std::ostream& err) {
  CommandParser parser("probe",
                       "Calls every service of every board of the imported tree SRC as a BBS\n"
                       "terminal program would, and writes into SRC what each call found:\n"
                       "the outcome, the time to connect, the login screen and the software.");
  CLI::App& app = parser.app();
  app.add_option("SRC", options.source, "the source tree (written by import)")->required();
  app.add_option("--jobs", options.jobs, "calls under way at once, at most (default 64)")
      ->type_name("N");
  app.add_option("--timeout", options.timeout_seconds,
                 "each call's whole time in seconds, name lookup included\n(default 10)")
      ->type_name("SECONDS");
  if (const auto status = parser.parse(args, out, err)) return status;
  if (options.jobs < 1 || options.jobs > kMostJobs)
    return parser.usage_error(err, "--jobs takes 1 to " + std::to_string(kMostJobs));
  // Written as a negation so that a NaN timeout, which fails both comparisons, is refused as well.
  if (!(options.timeout_seconds > 0 && options.timeout_seconds <= kLongestTimeout))
    return parser.usage_error(err, "--timeout takes more than 0 and at most 600 seconds");
  return std::nullopt;
}

// A tree in a folder that cannot be written is told before any call is
// made, not after minutes of calls.
bool may_write_in(const fs::path& source, Diagnostics& diagnostics) {
  if (!may_write_tree(source, diagnostics)) return false;
  std::error_code error;
  // Both the tree's own folder and the folder holding it must pass access(W_OK); the first that
  // fails is reported with errno's text.
  fs::path parent = fs::absolute(source, error).parent_path();
  for (const fs::path& folder : {fs::absolute(source, error), parent})
    if (::access(folder.c_str(), W_OK) != 0) {
      diagnostics.error(folder.string(), std::string("cannot be written: ") + std::strerror(errno));
      return false;
    }
  return true;
}

CallSettings settings_of(const ProbeOptions& options) {
  CallSettings settings;
  settings.jobs = options.jobs;
  // Seconds become whole milliseconds, e.g. 2.5 s gives 2500 ms; the capture's quiet period is
  // then derived from that total.
  settings.timeout_ms = std::llround(options.timeout_seconds * 1000);
  settings.capture.quiet_ms = quiet_period_ms(settings.timeout_ms);
  return settings;
}

// Room for --jobs sockets: the soft limit on open files is raised as far
// as the hard one allows (a call over the limit ends in an error).
void make_room_for(int jobs) {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  // One descriptor per call plus 64 spare, e.g. 64 jobs want a soft limit of 128.
  const rlim_t wanted = static_cast<rlim_t>(jobs) + 64;
  // A limit already high enough is left as it is, never lowered.
  if (files.rlim_cur >= wanted) return;
  // Capped at the hard limit: with a hard limit of 100 and 128 wanted, the soft limit rises only
  // to 100.
  files.rlim_cur = std::min(wanted, files.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &files);
}

long long seconds_now() {
  using namespace std::chrono;
  // Wall-clock seconds, used only for the check time's text; the run's duration is measured with
  // the steady clock instead.
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// "called 13 services in 2.0 s: 7 answered, 1 closed, ...".
void print_outcomes(const std::vector<CallResult>& results, double seconds, std::ostream& out) {
  // The map orders outcomes by name, so the tally always prints alphabetically, e.g. answered,
  // answered, closed gives ": 2 answered, 1 closed".
  std::map<std::string, int> counts;
  for (const CallResult& result : results)
    ++counts[result.outcome];
  char took[32];
  std::snprintf(took, sizeof took, " in %.1f s", seconds);
  out << "called " << results.size() << (results.size() == 1 ? " service" : " services") << took;
  // The first outcome follows ": " and later ones ", "; with no results the line ends after the
  // time, e.g. "called 0 services in 0.0 s".
  const char* separator = ": ";
  for (const auto& [outcome, count] : counts) {
    out << separator << count << " " << outcome;
    separator = ", ";
  }
  out << "\n";
}

}  // namespace

int command_probe(const Arguments& args, std::ostream& out, std::ostream& err) {
  ProbeOptions options;
  if (const auto status = read_probe_options(args, options, out, err)) return *status;
  Diagnostics diagnostics;
  const fs::path source = options.source;
  const auto before = load_imported_tree(source, "probe", diagnostics);
  // Short-circuits in order, so writability is checked only for a tree that loaded and whose
  // boards can all be called.
  if (!before ||
      !every_board_callable(before->listing, (source / kListingFileName).string(), diagnostics) ||
      !may_write_in(source, diagnostics)) {
    print_diagnostics(diagnostics, err);
    return kExitDataError;
  }
  // Raised before the calls open their sockets.
  make_room_for(options.jobs);
  // Taken once before the calls, so every board checked in this run carries the same time.
  const std::string checked = utc_time_text(seconds_now());
  ProbeProgress progress(err);
  const auto calls_began = std::chrono::steady_clock::now();
  const std::vector<CallResult> results =
      make_calls(call_requests(before->listing), settings_of(options),
                 [&](const CallProgress& now) { progress.show(now); });
  // Ends the progress line before anything else is written to standard error.
  progress.finish();
  const std::chrono::duration<double> calls_took = std::chrono::steady_clock::now() - calls_began;
  // A copy of the listing: record_checks writes the results into it, and its reader hands it a
  // file's contents by path relative to the tree.
  Listing listing = before->listing;
  const auto login_files = record_checks(listing, results, checked, [&](const std::string& path) {
    return read_whole_file(source / path);
  });
  const auto tree = recompose_tree(source, listing, login_files, diagnostics);
  const bool ok = tree && write_tree_in_place(*tree, source, diagnostics);
  // Printed whether or not the write succeeded, so warnings show on success too.
  print_diagnostics(diagnostics, err);
  if (!ok) return kExitDataError;
  // The tally is printed only once the tree has been written.
  print_outcomes(results, calls_took.count(), out);
  out << "wrote " << options.source << "\n";
  return kExitOk;
}

}  // namespace bbsdir::tools
