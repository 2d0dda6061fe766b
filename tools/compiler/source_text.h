// Strings as people write them in a source tree: UTF-8 with backslash
// escapes, turned into the CP437 bytes the data files hold, and back.
//
// Escapes: \\ \e (ESC) \n \r \t \a \b \xHH (that byte as it is), \& (nothing,
// e.g. an empty field), \c (store the string without its line-feed marker),
// \z (the file ends inside this string, without its NUL), and a backslash
// before any other punctuation or a space gives that character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/control_bytes.h"

namespace bbsdir::tools {

struct SourceString {
  std::string bytes;          // CP437, never a NUL
  bool marker = true;         // stored with the unscrambled line-feed marker
  bool unterminated = false;  // the file's last bytes: no marker, no NUL
  bool operator==(const SourceString&) const = default;
};

// How the browser shows the string decides which glyphs cannot be written
// literally: a byte the console acts on (see console/control_bytes.h) never
// shows its glyph.
using ShownBy = WrittenBy;

// Decodes `text`; on failure returns false and sets `error` to
// "column N: what is wrong".
bool decode_source_string(std::string_view text, ShownBy shown, SourceString& out,
                          std::string& error);

// Where an encoded string goes: `specials` are characters escaped wherever
// they stand; a guarded end has its blank escaped, so that trimming cannot
// lose it; with `mark_empty`, an empty string is "\&".
struct EncodeContext {
  std::string_view specials;
  bool guard_start = false;
  bool guard_end = false;
  bool mark_empty = false;
};

std::string encode_source_string(const SourceString& value, const EncodeContext& context);

// An error of decode_source_string on `field`, a view into `line`, with its
// column counted from the start of the line.
std::string columns_from_line_start(const std::string& error, std::string_view line,
                                    std::string_view field);

// Splits a source file into lines: "\n" ends a line, a "\r" before it is
// dropped, and a last line without "\n" still counts.
std::vector<std::string_view> split_lines(std::string_view file);

// `text` without blanks (spaces, tabs) at either end.
std::string_view trim_blanks(std::string_view text);

}  // namespace bbsdir::tools
