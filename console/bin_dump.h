// The screen as a raw copy of PC colour text memory (a .BIN file): for each
// cell, row by row from the top left, its CP437 byte and then its attribute
// byte. 80 x 25 cells make 4,000 bytes. Other tools can draw such a file, so
// a screen can be checked outside this program.
#pragma once

#include <cstddef>
#include <string>

#include "console/screen.h"

namespace bbsdir {

constexpr std::size_t kBinBytes = 2 * kColumns * kRows;

std::string to_bin(const Frame& frame);

}  // namespace bbsdir
