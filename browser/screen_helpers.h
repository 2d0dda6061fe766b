// Small drawing helpers the screens share: the marker, centring a line and
// parking the cursor.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace bbsdir {

// The marker that points at the board or option under the cursor, on the
// menu and the category pages alike.
inline constexpr std::string_view kMarker = "-->";

// Writes `text` from column 41 - length / 2 of `row` with the current attribute.
void centre_line(Screen& screen, int row, std::string_view text);

// Black foreground, cursor to column 1 of row 1, row 1 cleared.
void park_cursor(Screen& screen);

// Moves to (column, row) and writes `text` with the current attribute.
void write_at(Screen& screen, int column, int row, std::string_view text);

}  // namespace bbsdir
