// The peer renderer: ncurses drawing a frame into its current screen, each
// cell a character of the CP437 glyph with a colour pair for the PC
// attribute (bright foregrounds as colours 8-15, blink as A_BLINK).
#pragma once

#include <array>

#include "console/screen.h"

namespace bbsdir::bench {

class CursesPainter {
 public:
  // Call after the screen has been made (initscr or newterm); starts colour.
  CursesPainter();
  // Writes the cells of `frame` that differ from the frame painted before
  // (all of them the first time) into stdscr and places the cursor; the
  // caller refreshes.
  void paint(const Frame& frame);

 private:
  short pair_for(std::uint8_t attribute);
  Frame painted_;
  bool painted_any_ = false;
  std::array<short, 128> pairs_{};  // colour pair of foreground + 16 * background, 0 when unmade
  short next_pair_ = 1;
};

}  // namespace bbsdir::bench
