/*
 * Parses bbsdir's arguments in one pass: a plain word names the data folder, flags set fields, and
 * options that take a value go through a table whose handlers check the value and set either the
 * field or an error. The first error stops the scan. After it, the action is chosen, with an error
 * ranking above --help and --help above --version. idle_limit_ms and the help text use the same
 * telnet default.
 */
#include "terminal/command_line.h"

#include <charconv>

namespace bbsdir {

namespace {

// Takes the value of --charset, or says what is wrong with it.
void take_charset(CommandLine& line, std::string_view value) {
  if (auto profile = profile_from_name(value)) {
    line.charset = *profile;
  } else {
    line.error = "unknown character set '" + std::string(value) + "' (utf8, cp437 or ascii)";
  }
}

// Takes the value of --idle-timeout: whole seconds, digits only.
void take_idle_timeout(CommandLine& line, std::string_view value) {
  int seconds = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seconds);
  // from_chars accepts a leading minus sign, so the first character must be a digit: "-5" and ""
  // are refused, while "0" is taken and means no limit.
  const bool digits_only = !value.empty() && value[0] >= '0' && value[0] <= '9';
  // stop == end refuses trailing text such as "10s", and a count too large for int fails with
  // result_out_of_range and is refused too.
  if (digits_only && error == std::errc() && stop == end) {
    line.idle_timeout = seconds;
  } else {
    line.error = "bad idle timeout '" + std::string(value) + "' (whole seconds, 0 for none)";
  }
}

// An option that takes a value, given as "--name=value" or "--name value".
struct ValuedOption {
  std::string_view name;
  void (*take)(CommandLine&, std::string_view);
  const char* missing;  // the message when no value follows
};

constexpr ValuedOption kValuedOptions[] = {
    {"--charset", take_charset, "--charset needs a value (utf8, cp437 or ascii)"},
    {"--idle-timeout", take_idle_timeout, "--idle-timeout needs a value (seconds, 0 for none)"},
};

// Takes a valued option at arguments[i] (moving i past a separate value);
// false when arguments[i] is none of them.
bool take_valued_option(CommandLine& line, const std::vector<std::string_view>& arguments,
                        std::size_t& i) {
  const std::string_view argument = arguments[i];
  for (const ValuedOption& option : kValuedOptions) {
    // The name must be followed by '=', so "--charsetx" does not match "--charset"; "--charset="
    // hands the handler an empty value.
    if (argument.size() > option.name.size() &&
        argument.substr(0, option.name.size()) == option.name &&
        argument[option.name.size()] == '=') {
      option.take(line, argument.substr(option.name.size() + 1));
      return true;
    }
    if (argument == option.name) {
      // The next argument is handed over as the value even when it begins with '-', so
      // "--idle-timeout --telnet" reports a bad idle timeout.
      if (i + 1 < arguments.size()) {
        option.take(line, arguments[++i]);
      } else {
        line.error = option.missing;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  // Stopping at the first error keeps that message rather than letting a later argument replace
  // it.
  for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" is not an option, so it is taken as a folder name, and everything after "--" is
    // treated the same way.
    const bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      if (!line.directory.empty()) {
        line.error = "more than one folder given";
      } else if (argument.empty()) {
        line.error = "empty folder name";
      } else {
        line.directory = std::string(argument);
      }
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--telnet") {
      line.telnet = true;
    } else if (take_valued_option(line, arguments, i)) {
      // taken
    } else {
      line.error = "unknown option '" + std::string(argument) + "'";
    }
  }
  // An error wins over --help and --version; with none of the three, the action stays kRun.
  if (!line.error.empty()) {
    line.action = CommandLine::Action::kUsageError;
  } else if (help) {
    line.action = CommandLine::Action::kHelp;
  } else if (version) {
    line.action = CommandLine::Action::kVersion;
  }
  return line;
}

std::int64_t idle_limit_ms(const CommandLine& line) {
  // An explicit --idle-timeout, even 0, wins over the default. For example, --telnet alone gives
  // 600 seconds, which becomes 600000 ms.
  const int seconds = line.idle_timeout.value_or(line.telnet ? kTelnetIdleTimeoutSeconds : 0);
  // Widening before the multiplication keeps a large second count from overflowing int.
  return std::int64_t{seconds} * 1000;
}

std::string usage_text() {
  return "usage: bbsdir [--charset=utf8|cp437|ascii] [--telnet] [--idle-timeout=SECONDS] "
         "[--help]\n"
         "              [--version] [DIRECTORY]\n";
}

std::string help_text() {
  return usage_text() +
         "Browse the directory of bulletin board systems whose data files are in\n"
         "DIRECTORY (the current folder when none is given).\n"
         "\n"
         "  --charset=utf8|cp437|ascii  how glyphs are sent: UTF-8, CP437 bytes with\n"
         "                              ANSI-BBS sequences, or nearest ASCII (default:\n"
         "                              from a telnet client's terminal type, else\n"
         "                              from the locale)\n"
         "  --telnet                    speak telnet on standard input and output\n"
         "  --idle-timeout=SECONDS      end the session after SECONDS without a key\n"
         "                              (through the farewell), or at once when output\n"
         "                              is not taken for that long; 0 for never\n"
         "                              (default: " +
         std::to_string(kTelnetIdleTimeoutSeconds) +
         " with --telnet, else never)\n"
         "  --help                      show this help and exit\n"
         "  --version                   show the version and exit\n";
}

}  // namespace bbsdir
