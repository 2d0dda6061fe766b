// The shortest byte sequence that moves a terminal's cursor from one place to
// another: absolute placement, relative moves, carriage return and line feed,
// backspaces, or rewriting a few cells that already show the right thing.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bbsdir {

// Where the terminal's cursor stands as far as the writer knows. A glyph
// written in the last column may leave a terminal in a pending wrap, so the
// column is unknown (0) after it; the row stays known.
struct CursorPlace {
  int column = 0;  // 1-based; 0 when unknown
  int row = 0;     // 1-based; 0 when unknown
  bool operator==(const CursorPlace&) const = default;
};

// The bytes that redraw columns [from, to) of `row` exactly as they already
// show, or nothing when the current colours cannot.
using RedrawCells = std::function<std::optional<std::string>(int row, int from, int to)>;

// The cheapest bytes that take the cursor from `from` to `to` (which is known).
// With `ansi_bbs_only`, only moves that clients of the ANSI-BBS set know:
// no column placement (CHA) and no reverse index.
std::string cheapest_move(CursorPlace from, CursorPlace to, const RedrawCells& redraw,
                          bool ansi_bbs_only = false);

}  // namespace bbsdir
