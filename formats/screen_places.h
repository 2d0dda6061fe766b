// Where the browser writes over the background screens: M1, the menu's, and
// M3, the selection pages'. A background made for this browser leaves these
// places blank, or what it draws there is covered or, worse, shows through
// between the browser's own words.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace bbsdir {

// The column a centred text of `length` characters starts in (half rounds down).
constexpr int centred_column(std::size_t length) {
  return 41 - static_cast<int>(length) / 2;
}

// The menu's header: the two counts, from these columns of rows 3 and 4.
constexpr int kTotalCountRow = 3;
constexpr int kTotalCountColumn = 50;
constexpr int kSelectedCountRow = 4;
constexpr int kSelectedCountColumn = 56;

// The menu's slots: two columns of 12 rows from row 8, the marker in the
// three columns before each name.
constexpr int kFirstSlotRow = 8;
constexpr int kSlotsPerColumn = 12;
constexpr int kSlotsPerPage = 2 * kSlotsPerColumn;

// Slot s (0-23) lies in the left column for s < 12, else in the right one.
constexpr int slot_row(int slot) {
  return kFirstSlotRow + slot % kSlotsPerColumn;
}
constexpr int slot_marker_column(int slot) {
  return slot / kSlotsPerColumn * 40 + 2;
}
constexpr int slot_name_column(int slot) {
  return slot_marker_column(slot) + 3;
}

// With nothing selected, three lines centred on rows 6, 7 and 8 take the
// place of the list.
constexpr int kEmptySelectionFirstRow = 6;
constexpr std::string_view kMenuActionHint =
    "Press S to select categories, or ESC to exit the program.";
constexpr std::array<std::string_view, 3> kEmptySelectionLines = {
    "Selection criteria too strict.", "No BBS's selected.", kMenuActionHint};

// A selection page's options: two columns (0 left, 1 right) of 40 screen
// columns each, an option's marker from the third column of its own and its
// label from the sixth, so labels start in columns 5 and 45.
constexpr int kOptionColumnWidth = 40;
constexpr int option_marker_column(int column) {
  return column * kOptionColumnWidth + 2;
}
constexpr int option_label_column(int column) {
  return column * kOptionColumnWidth + 5;
}
// The last screen column an option's line takes, one short of its column's
// end, so the two columns' lines never touch.
constexpr int option_last_column(int column) {
  return (column + 1) * kOptionColumnWidth - 1;
}

}  // namespace bbsdir
