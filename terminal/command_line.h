// The bbsdir command line:
//   bbsdir [--charset=utf8|cp437|ascii] [--telnet] [--idle-timeout=SECONDS]
//          [--help] [--version] [DIRECTORY]
// Parsed by a pure function, so every form is checked without a process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/output_profile.h"

namespace bbsdir {

constexpr std::string_view kProgramVersion = "1.0";
// A telnet caller who types nothing for this long is let go, so a forgotten
// or stalled connection does not hold a process for ever.
constexpr int kTelnetIdleTimeoutSeconds = 600;

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<OutputProfile> charset;  // none: chosen by terminal type or locale
  bool telnet = false;                   // speak telnet on standard input and output
  std::optional<int> idle_timeout;       // seconds, 0 for none; none given: idle_limit_ms()
  std::string directory;                 // the data folder; empty for the current one
  std::string error;                     // what was wrong, for kUsageError
};

// `arguments` without the program name. --help and --version win over a
// run, but not over a mistake; "--" ends the options.
CommandLine parse_command_line(const std::vector<std::string_view>& arguments);

// How long a session may go without a key, and output untaken, before it
// ends: --idle-timeout, else kTelnetIdleTimeoutSeconds for a telnet caller
// and no limit on a terminal. 0: no limit.
std::int64_t idle_limit_ms(const CommandLine& line);

// The synopsis line, ending in a line feed.
std::string usage_text();
// The synopsis and what each option does.
std::string help_text();

}  // namespace bbsdir
