// bbsdir-headless: runs the browser on a data folder with keys from a file
// and prints the screen, for tests and for looking at screens without a
// terminal.
//
//   bbsdir-headless DATA_FOLDER [KEYS_FILE [WAIT]]
//
// KEYS_FILE holds keyboard bytes in PC form (an extended key is 0, then its
// scan code). Without WAIT the final screen is printed; with WAIT = k the
// screen found by the k-th key read (counting from 1). The characters come
// first (25 rows of UTF-8), then a blank line, then the attributes (25 rows
// of hex pairs); the exit status is the program's.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "headless/headless_frontend.h"
#include "headless/headless_run.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: bbsdir-headless DATA_FOLDER [KEYS_FILE [WAIT]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return usage();
  std::vector<int> keys;
  if (argc >= 3) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "bbsdir-headless: cannot read keys from %s\n", argv[2]);
      return 2;
    }
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
      keys.push_back(static_cast<unsigned char>(*it));
    }
  }
  const bbsdir::HeadlessRun run = bbsdir::run_headless(argv[1], keys);
  const bbsdir::Frame* frame = &run.final_screen;
  if (argc == 4) {
    const long wait = std::strtol(argv[3], nullptr, 10);
    if (wait < 1 || static_cast<std::size_t>(wait) > run.waits.size()) {
      std::fprintf(stderr, "bbsdir-headless: the run had %zu key waits\n", run.waits.size());
      return 2;
    }
    frame = &run.waits[static_cast<std::size_t>(wait - 1)];
  }
  std::cout << bbsdir::dump_characters(*frame) << '\n' << bbsdir::dump_attributes(*frame);
  std::cerr << run.error_text;
  return run.status;
}
