// The colours the terminal is currently writing with, kept as a PC attribute,
// and the SGR sequences that change them. PC colour numbers run blue-green-red
// and ANSI ones red-green-blue, so every colour goes through one table; bright
// foregrounds use SGR 90-97 rather than bold, which some terminals draw as a
// heavier font in the normal colour. Clients of the ANSI-BBS set know only
// SGR 0, 1, 5, 7, 30-37 and 40-47: there a bright foreground is bold (which
// they draw as the bright colour, as ANSI.SYS did), and as nothing turns bold
// or blink off but a reset, that is done by a reset and the full colours.
#pragma once

#include <cstdint>
#include <string>

#include "console/attribute.h"
#include "console/screen.h"
#include "terminal/output_profile.h"

namespace bbsdir {

struct Pen {
  bool known = false;  // false after a reset or anything else that left the colours unsure
  std::uint8_t attribute = kDefaultAttribute;
};

// Glyphs that show nothing but their background.
constexpr bool is_blank_glyph(std::uint8_t glyph) {
  return glyph == 0 || glyph == ' ';
}

// True when the two cells look alike on a terminal: blanks differ only by
// background. Inline: the renderer asks it of every cell of every frame.
inline bool looks_same(const Cell& a, const Cell& b) {
  if (is_blank_glyph(a.glyph) && is_blank_glyph(b.glyph))
    return (a.attribute & kBackgroundBits) == (b.attribute & kBackgroundBits);
  return a == b;
}

// True when `pen` draws `cell` as it should look.
bool pen_draws(const Pen& pen, const Cell& cell);

// Appends the SGR sequence that makes `pen` draw `cell`, naming only the
// parameters that change (nothing when it already does).
void change_pen(std::string& out, Pen& pen, const Cell& cell,
                OutputProfile profile = OutputProfile::kUtf8);

}  // namespace bbsdir
