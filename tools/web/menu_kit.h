// What a page's script needs to draw the menu for any choice of
// categories exactly as the browser does. Every part is cut from a frame the
// browser's own menu drew, run on a stand-in table as long as the real one
// whose names are blank: the background with its counts and hints, the
// marker, and the colours names and counts are written in. Only the places
// come from the layout the menu is known for (names on rows 8-19 in columns
// 5 and 45, markers in columns 2 and 42, the count of selected boards from
// column 56 of row 4).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "formats/screen_places.h"

namespace bbsdir {

using ScreenRow = std::array<Cell, kColumns>;

struct MenuKit {
  // The menu of one page holding one board with a blank name: counts for
  // that one board, no page hint, no marker, row 1 as the marker left it.
  Frame base;
  // Row 23 on the first, a middle and the last of several pages, where the
  // directory is long enough to have them.
  std::optional<ScreenRow> first_page_hint, middle_page_hint, last_page_hint;
  Frame empty_selection;                // the screen when no board matches
  std::vector<Cell> count_label;        // row 4 from column 56 up to the number
  int count_offset = 0;                 // the number shown minus the boards selected
  std::uint8_t count_attribute = 0x0F;  // the colour the number is written in
  std::array<Cell, 3> marker{};         // the marker's cells
  std::uint8_t name_attribute = 0x0E;   // the colour names are written in
  std::uint8_t park_attribute = 0x00;   // the blanks the menu leaves on row 1
};

// `boards` is the real directory's record count.
MenuKit make_menu_kit(const std::filesystem::path& data_folder, int boards);

// The empty-selection screen of a directory of `boards` records.
Frame empty_selection_screen(const std::filesystem::path& data_folder, int boards);

}  // namespace bbsdir
