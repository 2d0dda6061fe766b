/*
 * Holds the state behind the 80 x 25 model and the primitives that both the program's own writes
 * and the stream interpreter use. Screen::write acts on bell, backspace, carriage return and line
 * feed, and stores every other byte as a glyph in the current attribute, wrapping after column 80.
 * A line feed on row 25 scrolls instead.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/attribute.h"
#include "console/control_bytes.h"

namespace bbsdir {

void Screen::clear() {
  fill(attribute_);
  // Clearing also returns stream output to keeping each cell's attribute, which fill alone does
  // not.
  stream_colours_ = StreamColours{};
}

// For example, attribute 0x4F with colour 0x8E gives 0x40 | 0x8E = 0xCE: the red background stays,
// yellow and blink come in.
void Screen::set_foreground(std::uint8_t colour) {
  // The background stays; the colour brings the foreground and the blink bit.
  attribute_ = static_cast<std::uint8_t>((attribute_ & kBackgroundBits) |
                                         (colour & (kForegroundBits | kBlinkBit)));
}

void Screen::move_to(int column, int row) {
  // Columns and rows count from 1; ignoring places off the screen keeps the cursor on it.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  place_cursor(column, row);
}

// Tab and escape are not acted on here, so they land as glyphs.
void Screen::write(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case kBell:
        ring_bell();
        break;
      case kBackspace:
        backspace();
        break;
      case kCarriageReturn:
        carriage_return();
        break;
      case kLineFeed:
        line_feed(attribute_);
        break;
      default:
        put_glyph(byte, attribute_);
    }
  }
}

void Screen::clear_to_end_of_row() {
  fill_to_end_of_row(attribute_);
}

// With wrap on, a glyph in column 80 moves the cursor to column 1 of the next row; with it off,
// the next glyph overwrites that same cell.
void Screen::put_glyph(std::uint8_t glyph, std::uint8_t attribute, bool wrap) {
  frame_.at(frame_.cursor_column, frame_.cursor_row) = Cell{glyph, attribute};
  if (frame_.cursor_column < kColumns) {
    ++frame_.cursor_column;
  } else if (wrap) {
    frame_.cursor_column = 1;
    // A row scrolled in by wrapping takes the attribute of the glyph just written.
    line_feed(attribute);
  }
}

void Screen::line_feed(std::uint8_t new_row_attribute) {
  if (frame_.cursor_row < kRows) {
    ++frame_.cursor_row;
  } else {
    scroll_up(new_row_attribute);
  }
}

void Screen::backspace() {
  if (frame_.cursor_column > 1) --frame_.cursor_column;
}

void Screen::fill(std::uint8_t attribute) {
  frame_.cells.fill(Cell{' ', attribute});
  place_cursor(1, 1);
}

void Screen::fill_to_end_of_row(std::uint8_t attribute) {
  for (int column = frame_.cursor_column; column <= kColumns; ++column) {
    frame_.at(column, frame_.cursor_row) = Cell{' ', attribute};
  }
}

// No bounds check: a place off the screen would index past the cell array.
void Screen::place_cursor(int column, int row) {
  frame_.cursor_column = column;
  frame_.cursor_row = row;
}

void Screen::scroll_up(std::uint8_t new_row_attribute) {
  auto& cells = frame_.cells;
  // Rows 2-25 move onto rows 1-24; the copy runs forward and the destination starts before the
  // source, so the overlap is read before it is overwritten.
  std::copy(cells.begin() + kColumns, cells.end(), cells.begin());
  std::fill(cells.end() - kColumns, cells.end(), Cell{' ', new_row_attribute});
}

}  // namespace bbsdir
