/*
 * Draws frames into the curses screen, writing only the cells that changed since the last frame,
 * and turns each PC attribute into a colour pair that is made on first use.
 */
#include "curses_painter.h"

#include <curses.h>

#include "console/attribute.h"
#include "console/cp437.h"
#include "terminal/pen.h"

namespace bbsdir::bench {

CursesPainter::CursesPainter() {
  start_color();
}

// The low seven bits pick the cache slot: four for the foreground and three for the background,
// with blink left out. Attribute 0x1E gives foreground 14, drawn as ansi_colour(6) + 8, on
// ansi_colour(1).
short CursesPainter::pair_for(std::uint8_t attribute) {
  const int index = attribute & 0x7F;
  if (pairs_[index] == 0) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const short colour = static_cast<short>(ansi_colour(foreground & 7) + (foreground & 8));
    init_pair(next_pair_, colour, static_cast<short>(ansi_colour(background)));
    pairs_[index] = next_pair_++;
  }
  return pairs_[index];
}

void CursesPainter::paint(const Frame& frame) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = frame.at(column, row);
      if (painted_any_ && cell == painted_.at(column, row)) continue;
      wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.glyph)), L'\0'};
      // A zero would end the string that setcchar reads, so it is drawn as a space.
      if (text[0] == 0) text[0] = L' ';
      cchar_t character;
      setcchar(&character, text, (cell.attribute & 0x80) ? A_BLINK : A_NORMAL,
               pair_for(cell.attribute), nullptr);
      mvadd_wch(row - 1, column - 1, &character);
    }
  }
  move(frame.cursor_row - 1, frame.cursor_column - 1);
  painted_ = frame;
  painted_any_ = true;
}

}  // namespace bbsdir::bench
