// The headless layer: the front end for tests and tools, which takes keys
// from a script and keeps every screen, and `bbsdir-headless`. It includes
// the console, formats and browser layers, never the terminal's.
//
// Runs the whole browser headless: a folder of data files and a key script
// in, the screen at every key wait, the final screen and the exit status out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"

namespace bbsdir {

struct HeadlessRun {
  int status = 0;
  std::vector<Frame> waits;  // the screen at each key read, in order
  Frame final_screen;        // the screen when the program ended
  std::string error_text;    // what was written to standard error
  int bells = 0;             // presentations that rang the bell
};

HeadlessRun run_headless(const std::filesystem::path& data_folder, std::vector<int> keys);

}  // namespace bbsdir
