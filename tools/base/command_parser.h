// How every bbsdir-data command reads its command line, the same way for
// all of them: the command declares its options and positionals on a CLI11
// app, and this reads the arguments with one set of conventions:
//
// - `--help` (or `-h`) prints the command's usage on standard output: exit 0;
// - a command line that cannot be read prints "bbsdir-data COMMAND: what is
//   wrong" (control characters escaped, as in every message) and
//   "Try 'bbsdir-data COMMAND --help'." on standard error: exit 2;
// - `--opt=value` and `--opt value` alike; an option given twice takes the
//   last value; an unknown option is an error; `--` ends the options.
//
// Output goes to the streams given, never to the process's own, as the
// commands also run in-process.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

class CommandParser {
 public:
  // `command` as typed after bbsdir-data; `description` says what it does
  // (shown under the usage line).
  CommandParser(std::string command, std::string description);

  // Where the command declares what it takes.
  CLI::App& app() { return app_; }

  // Shows `synopsis` after the command's name in the usage line instead of
  // the one made from the declarations: for a command line whose parts CLI11
  // cannot declare as such (import's INPUT... SRC).
  void set_synopsis(const std::string& synopsis);

  // Reads `args` into the declared options. Nothing when the command is to
  // go on; otherwise the exit status, the help or the error printed.
  std::optional<int> parse(const Arguments& args, std::ostream& out, std::ostream& err);

  // A command line that was read but makes no sense (an unknown format, two
  // paths too many): told as a parse error is. Returns kExitUsage.
  int usage_error(std::ostream& err, const std::string& message) const;

 private:
  std::string message_of(const CLI::ParseError& error) const;

  std::string command_;
  CLI::App app_;
};

}  // namespace bbsdir::tools
