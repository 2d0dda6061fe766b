/*
 * Copies a frame into text-memory order: glyph byte, then attribute byte, per cell, row-major.
 */
#include "console/bin_dump.h"

namespace bbsdir {

std::string to_bin(const Frame& frame) {
  std::string bytes;
  bytes.reserve(kBinBytes);
  for (const Cell& cell : frame.cells) {
    bytes.push_back(static_cast<char>(cell.glyph));
    bytes.push_back(static_cast<char>(cell.attribute));
  }
  return bytes;
}

}  // namespace bbsdir
