// A screen as a PNG picture, drawn by libansilove from the screen's .BIN
// dump (console/bin_dump.h): the PC's 8x16 font, 640 x 400 pixels, the same
// drawing, byte for byte, the ansilove program makes of that dump with
// `-t bin -c 80`. Many screens at once: cell_drawings.h.
// Blinking cells are drawn in their shown phase, without iCE colours, so a
// blinking glyph on red stays on red (libansilove draws one on black on dark
// grey: its blink handling skips background 8, and the pictures keep its
// drawing so that they equal the ansilove program's).
//
// The picture layer (tools/picture) stands on the console only.
#pragma once

#include <optional>
#include <string>

#include "console/screen.h"

namespace bbsdir::tools {

// The PNG file's bytes; empty with `error` set when libansilove fails.
std::optional<std::string> screen_png(const Frame& frame, std::string& error);

}  // namespace bbsdir::tools
