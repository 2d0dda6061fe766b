// What a terminal too small for the 80 x 25 screen shows instead of it.
#pragma once

#include <string>

namespace bbsdir {

// True when a terminal of this size holds the whole screen.
bool terminal_fits_screen(int columns, int rows);

// Bytes that clear the terminal and show a short notice of the size needed,
// its words wrapped to `columns` (autowrap is off while the program runs).
std::string size_notice(int columns, int rows);

}  // namespace bbsdir
