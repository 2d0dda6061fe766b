#include "browser/find_line.h"

#include "console/attribute.h"

namespace bbsdir {

namespace {

// In the menu's colours: the prompt as its hints, the text as its names.
constexpr std::string_view kPrompt = "Find: ";
constexpr std::string_view kNotFound = "  not found";

}  // namespace

void FindLine::cover(const Screen& screen) {
  for (int column = 1; column <= kColumns; ++column)
    covered_[column - 1] = screen.frame().at(column, kFindLineRow);
}

void FindLine::draw(Screen& screen, std::string_view text, bool found) const {
  screen.set_foreground(kLightCyan);
  screen.move_to(1, kFindLineRow);
  screen.clear_to_end_of_row();
  screen.write(kPrompt);
  screen.set_foreground(kYellow);
  screen.write(text);
  if (!found) {
    screen.set_foreground(kLightRed);
    screen.write(kNotFound);
  }
  screen.move_to(1 + static_cast<int>(kPrompt.size() + text.size()), kFindLineRow);
}

void FindLine::uncover(Screen& screen) const {
  // Cell by cell without wrapping: a glyph written in column 80 of the last
  // row would scroll the screen.
  for (int column = 1; column <= kColumns; ++column) {
    screen.place_cursor(column, kFindLineRow);
    const Cell& cell = covered_[column - 1];
    screen.put_glyph(cell.glyph, cell.attribute, /*wrap=*/false);
  }
}

}  // namespace bbsdir
