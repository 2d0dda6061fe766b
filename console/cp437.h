// CP437, the PC's character set: every byte is a glyph, the control range
// included (0x01 is a smiling face, 0x1B a left arrow).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bbsdir {

// The Unicode code point of the glyph a PC shows for `byte` (0 shows blank).
char32_t cp437_to_unicode(std::uint8_t byte);

// The glyph of `byte` as UTF-8.
std::string cp437_to_utf8(std::uint8_t byte);

// The CP437 byte whose glyph is `code_point`, if any. Printable ASCII maps to
// itself; control code points have no glyph byte here.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// Appends `code_point` as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace bbsdir
