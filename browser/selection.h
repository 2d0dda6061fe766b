// The category selection: three pages described by the files select.0 to
// select.2, drawn over M3, whose options the user switches on and off. Page p
// edits criteria.wanted[p].
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "browser/session.h"

namespace bbsdir {

constexpr int kSelectionPages = 3;

// 25 rows (screen rows 1-25) by 2 columns (0 left, 1 right) of option values;
// 0 means no option. It always describes the page on screen.
struct OptionGrid {
  std::array<std::array<std::uint32_t, 2>, 25> values{};
  std::uint32_t& at(int column, int row) { return values[row - 1][column]; }
  std::uint32_t at(int column, int row) const { return values[row - 1][column]; }
};

// Draws page `page` and fills the grid. Returns 0, or -1 when the page file
// cannot be opened (after the missing-file screen and one key wait).
int draw_selection_page(Session& session, int page, OptionGrid& grid);

// True when the option at (column, row) shares a bit with wanted[page].
bool option_selected(const Session& session, int column, int row, int page, const OptionGrid& grid);

// The decimal number of the text's leading digits, modulo 2^32; 0 when it
// does not start with a digit.
std::uint32_t parse_option_value(std::string_view text);

// A column or row number as the page files write it: leading white space, an
// optional sign and decimal digits, read like the 16-bit C library's atoi
// (no digits gives 0, and the number wraps to a signed 16-bit value).
std::int16_t parse_place_number(std::string_view text);

// Runs the selection screen until the user leaves it.
void run_selection(Session& session);

}  // namespace bbsdir
