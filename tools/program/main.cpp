// bbsdir-data: builds, unpacks, checks and shows the browser's data files.
#include <iostream>

#include "tools/program/commands.h"

int main(int argc, char** argv) {
  const bbsdir::tools::Arguments args(argv + 1, argv + argc);
  return bbsdir::tools::run_tool(args, std::cout, std::cerr);
}
