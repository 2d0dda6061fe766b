// The bbsdir command line:
//   bbsdir [--charset=utf8|cp437|ascii] [--telnet] [--help] [--version] [DIRECTORY]
// Parsed by a pure function, so every form is checked without a process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/output_profile.h"

namespace bbsdir {

constexpr std::string_view kProgramVersion = "1.0";

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<OutputProfile> charset;  // none: chosen by terminal type or locale
  bool telnet = false;                   // speak telnet on standard input and output
  std::string directory;                 // the data folder; empty for the current one
  std::string error;                     // what was wrong, for kUsageError
};

// `arguments` without the program name. --help and --version win over a
// run, but not over a mistake; "--" ends the options.
CommandLine parse_command_line(const std::vector<std::string_view>& arguments);

// The synopsis line, ending in a line feed.
std::string usage_text();
// The synopsis and what each option does.
std::string help_text();

}  // namespace bbsdir
