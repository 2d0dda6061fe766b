// Screen pictures composed from libansilove's drawing of each distinct cell.
// libansilove draws a .BIN cell by cell, each cell's 8x16 pixels depending
// only on its character and attribute, but it sets those pixels one by one
// through libgd: drawing a whole screen costs milliseconds, most of it on
// the same few cells again. So each distinct (character, attribute) pair is
// drawn by libansilove once, in one sheet of cells, and a screen's picture is
// its cells' pixels copied into place, written as libgd writes its PNG: the
// same pixels, and the same bytes, as libansilove's drawing of the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture/indexed_png.h"

namespace bbsdir::tools {

class CellDrawings {
 public:
  // Draws, through libansilove, every cell of the .BIN dumps (console/
  // bin_dump.h) not drawn yet. False with `error` set when it fails.
  bool add(const std::vector<std::string_view>& dumps, std::string& error);

  // The PNG of a dump whose cells have all been added, deflated at
  // `zlib_level` (indexed_png.h); empty when libpng fails. Safe to call from
  // several threads at once.
  std::optional<std::string> picture(std::string_view dump, int zlib_level) const;

 private:
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;
  static constexpr std::size_t kCellPixels = kCellWidth * kCellHeight;
  static constexpr std::int32_t kNotDrawn = -1;

  static std::uint16_t cell_at(std::string_view dump, std::size_t cell);
  bool take_sheet(const IndexedImage& sheet, const std::vector<std::uint16_t>& cells,
                  std::string& error);
  std::uint8_t palette_index(const std::array<std::uint8_t, 3>& colour);
  void pack_cells();

  std::vector<std::int32_t> slot_ = std::vector<std::int32_t>(1 << 16, kNotDrawn);
  std::vector<std::uint8_t> pixels_;  // kCellPixels palette indices a drawn cell
  // The same packed as the pictures hold them: kCellHeight rows of
  // packed_row_ bytes a cell.
  std::vector<std::uint8_t> packed_;
  std::size_t packed_row_ = 0;
  IndexedImage blank_;  // the palette and resolution of libansilove's PNGs
};

}  // namespace bbsdir::tools
