// What a CP437 glyph becomes on a terminal that cannot show it as itself:
// the byte a BBS terminal program is sent for it, and the nearest ASCII
// character for a terminal with neither UTF-8 nor a PC font.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/output_profile.h"

namespace bbsdir {

// The byte sent for `glyph` in the cp437 profile: the glyph itself, except
// control-range glyphs that a client would act on (see the table).
std::uint8_t cp437_wire_byte(std::uint8_t glyph);

// True when the cp437 profile sends `glyph` as a control byte (0x01-0x1F)
// that ANSI-BBS clients draw as its glyph; terminals of other kinds show
// nothing for it.
bool cp437_sends_raw_control(std::uint8_t glyph);

// The nearest printable ASCII character to `glyph`: box drawing as + - |,
// shades as . : #, arrows as < > ^ v, accented letters as their base letter.
char ascii_fallback(std::uint8_t glyph);

// Appends `glyph` as `profile` sends it; blanks (0 and space) as a space.
void append_glyph(std::string& out, std::uint8_t glyph, OutputProfile profile);

}  // namespace bbsdir
