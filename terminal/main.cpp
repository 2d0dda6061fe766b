// bbsdir: the directory browser on the terminal it is started from, with the
// data files in the current folder. Arguments are not read.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "browser/program.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "terminal/terminal_frontend.h"

namespace {

int run() {
  bbsdir::TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
  bbsdir::PcConsole console(frontend);
  bbsdir::Session session(console, bbsdir::DataDirectory("."));
  const int status = bbsdir::run_browser(session);
  console.present();
  frontend.finish(console.screen().frame(), console.error_text());
  return status;
}

}  // namespace

int main() {
  try {
    return run();
  } catch (const std::exception& error) {
    // The front end has given the terminal back by now.
    std::fprintf(stderr, "bbsdir: %s\n", error.what());
    return 1;
  }
}
