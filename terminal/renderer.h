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
#include "terminal/output_profile.h"
#include "terminal/pen.h"

namespace bbsdir {

// The bytes that change a terminal showing `previous` (with its cursor at
// previous's cursor and its colours in `pen`) into one showing `next`.
// Without `previous` the whole terminal is cleared and everything drawn.
// Updates `pen` to the colours left set. Empty when nothing would change.
// `profile` decides how glyphs and sequences are sent (output_profile.h).
std::string render_frame(const Frame* previous, const Frame& next, Pen& pen,
                         OutputProfile profile = OutputProfile::kUtf8);

// As above, with the terminal's colours unknown.
std::string render_frame(const Frame* previous, const Frame& next,
                         OutputProfile profile = OutputProfile::kUtf8);

// The frame as plain lines for the normal screen, to stay in scrollback once
// the program has ended: each row in its colours across all 80 columns,
// colours reset before every line end, trailing blank rows left out. In the
// cp437 profile, whose clients have no normal screen to return to, the
// frame drawn anew with the cursor below its last kept row.
std::string render_final_screen(const Frame& frame, OutputProfile profile = OutputProfile::kUtf8);

// A cell the final screen keeps a row for: a glyph, or a coloured blank.
bool visible_in_final_screen(const Cell& cell);

}  // namespace bbsdir
