// bbsdir: the directory browser on the terminal it is started from, with the
// data files in the folder the command line names (the current one by
// default), in the output profile the command line, terminal type or
// locale chooses.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/program.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "terminal/command_line.h"
#include "terminal/output_channel.h"
#include "terminal/profile_choice.h"
#include "terminal/telnet_link.h"
#include "terminal/terminal_frontend.h"

namespace {

int run(const bbsdir::CommandLine& options) {
  const std::int64_t idle_limit_ms = bbsdir::idle_limit_ms(options);
  bbsdir::OutputChannel output(STDOUT_FILENO, idle_limit_ms);
  // A telnet caller is asked for its terminal type before the profile is chosen.
  std::optional<bbsdir::TelnetLink> telnet;
  if (options.telnet) {
    // A caller on pipes (socat's "pipes") who hangs up makes a write fail
    // with EPIPE, which ends the session; the signal would kill the process
    // before the terminal's signal handling is in place.
    std::signal(SIGPIPE, SIG_IGN);
    telnet.emplace(STDIN_FILENO, output);
    telnet->negotiate();
  }
  const std::string terminal_type = telnet ? telnet->terminal_type() : "";
  const bbsdir::OutputProfile profile =
      bbsdir::choose_profile(options.charset, terminal_type, bbsdir::environment_codeset());
  bbsdir::TerminalFrontend frontend(STDIN_FILENO, output, STDERR_FILENO, profile, idle_limit_ms);
  if (telnet) frontend.speak_telnet(*telnet);
  bbsdir::PcConsole console(frontend);
  const std::string folder = options.directory.empty() ? "." : options.directory;
  bbsdir::Session session(console, bbsdir::DataDirectory(folder));
  const int status = bbsdir::run_browser(session);
  console.present();
  frontend.finish(console.screen().frame(), console.error_text());
  return status;
}

// A folder named on the command line that cannot be read ends the run
// before the terminal is taken: a screen of missing-file notices would hide
// a mistyped name. Returns the reason, or nothing when the folder is fine.
std::optional<std::string> folder_problem(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  if (::access(folder.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return "Not a directory";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const bbsdir::CommandLine options = bbsdir::parse_command_line(arguments);
  switch (options.action) {
    case bbsdir::CommandLine::Action::kUsageError:
      std::fprintf(stderr, "bbsdir: %s\n%s", options.error.c_str(), bbsdir::usage_text().c_str());
      return 2;
    case bbsdir::CommandLine::Action::kHelp:
      std::fputs(bbsdir::help_text().c_str(), stdout);
      return 0;
    case bbsdir::CommandLine::Action::kVersion:
      std::printf("bbsdir %s\n", std::string(bbsdir::kProgramVersion).c_str());
      return 0;
    case bbsdir::CommandLine::Action::kRun:
      break;
  }
  if (auto problem = folder_problem(options.directory)) {
    std::fprintf(stderr, "bbsdir: cannot open the folder '%s': %s\n", options.directory.c_str(),
                 problem->c_str());
    return 1;
  }
  try {
    return run(options);
  } catch (const std::exception& error) {
    // The front end has given the terminal back by now.
    std::fprintf(stderr, "bbsdir: %s\n", error.what());
    return 1;
  }
}
