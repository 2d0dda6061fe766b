// Turns screen frames into the bytes a terminal needs to show them: only the
// cells that look different, with the cheapest cursor motions and the fewest
// colour changes. Pure functions; the caller writes the bytes.
//
// The terminal is expected to have autowrap off while frames are shown (the
// terminal guard does that); even so a glyph written in column 80 makes the
// cursor's column unknown, and the next motion is absolute.
#pragma once

#include <string>

#include "console/screen.h"
#include "terminal/pen.h"

namespace bbsdir {

// The bytes that change a terminal showing `previous` (with its cursor at
// previous's cursor and its colours in `pen`) into one showing `next`.
// Without `previous` the whole terminal is cleared and everything drawn.
// Updates `pen` to the colours left set. Empty when nothing would change.
std::string render_frame(const Frame* previous, const Frame& next, Pen& pen);

// As above, with the terminal's colours unknown.
std::string render_frame(const Frame* previous, const Frame& next);

// The frame as plain lines for the normal screen, to stay in scrollback once
// the program has ended: each row in its colours up to its last visible
// cell, colours reset before every line end, trailing blank rows left out.
std::string render_final_screen(const Frame& frame);

}  // namespace bbsdir
