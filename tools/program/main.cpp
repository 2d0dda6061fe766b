// bbsdir-data: builds, unpacks, checks and shows the browser's data files.
#include <csignal>
#include <iostream>

#include "tools/program/commands.h"

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write fails with EFBIG and the
  // command reports it and leaves the earlier output, instead of dying.
  std::signal(SIGXFSZ, SIG_IGN);
  const bbsdir::tools::Arguments args(argv + 1, argv + argc);
  return bbsdir::tools::run_tool(args, std::cout, std::cerr);
}
