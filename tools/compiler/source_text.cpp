/*
 * Converts strings between their source form (UTF-8 with backslash escapes) and the CP437 bytes of
 * a data file. A Decoder walks the text once, sending each backslash to escape() and every other
 * character to character(); the first failure stops the walk and is reported with a 1-based byte
 * column. encode_source_string goes the other way byte by byte through encode_byte, then appends
 * the \z or \c flag, using the same escapes the decoder reads. split_lines and trim_blanks return
 * views into the caller's text, so that text must outlive them.
 */
#include "tools/compiler/source_text.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "console/cp437.h"
#include "console/utf8.h"

namespace bbsdir::tools {

namespace {

// Returns -1 for anything that is not a hex digit, which hex() takes as a missing digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two uppercase digits after "\x", e.g. 0x1B gives "\x1B"; callers take substr(2) for the bare
// "1B".
std::string hex_byte(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

// At least four uppercase digits, e.g. 0xE9 gives "U+00E9"; larger code points get more digits and
// still fit the buffer.
std::string code_point_name(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

// Writes into the caller's SourceString through out_; pos_ is the byte offset in text_, and a
// non-empty error_ ends the walk.
class Decoder {
 public:
  Decoder(std::string_view text, ShownBy shown, SourceString& out)
      : text_(text), shown_(shown), out_(out) {}

  bool run(std::string& error) {
    // Reset first, so a reused SourceString keeps no bytes or flags from an earlier decode.
    out_ = SourceString{};
    while (pos_ < text_.size() && error_.empty()) {
      if (text_[pos_] == '\\') {
        escape();
      } else {
        character();
      }
    }
    // An unterminated string carries no marker, so \z also clears it; this keeps the result equal
    // to what source_of_tail builds for the same bytes.
    if (error_.empty() && out_.unterminated) out_.marker = false;
    // The column is 1-based: a bad escape whose backslash sits at byte offset 4 is reported as
    // "column 5: ...".
    if (!error_.empty()) error = "column " + std::to_string(error_column_) + ": " + error_;
    return error_.empty();
  }

 private:
  // Returns void so that callers can write "return fail(...)" and stop the current step at once.
  void fail(std::size_t at, std::string message) {
    error_column_ = at + 1;
    error_ = std::move(message);
  }

  void escape() {
    const std::size_t start = pos_++;
    // `start` is the backslash's offset, so every escape error points at the backslash rather than
    // at the letter after it.
    if (pos_ >= text_.size()) return fail(start, "a backslash ends the line; write \\\\ for one");
    const char c = text_[pos_++];
    switch (c) {
      case 'e':
        return add(0x1B);
      case 'n':
        return add(0x0A);
      case 'r':
        return add(0x0D);
      case 't':
        return add(0x09);
      case 'a':
        return add(0x07);
      case 'b':
        return add(0x08);
      // Adds no byte; it gives an empty field something to show.
      case '&':
        return;
      case 'c':
        // \c and \z only set flags and add no byte, so they may stand anywhere in the text.
        out_.marker = false;
        return;
      case 'z':
        out_.unterminated = true;
        return;
      case 'x':
        return hex(start);
      default:
        break;
    }
    const bool punctuation =
        (c >= 0x20 && c < 0x7F) && !std::isalnum(static_cast<unsigned char>(c));
    if (!punctuation) return fail(start, std::string("unknown escape \\") + c);
    add(static_cast<std::uint8_t>(c));
  }

  void hex(std::size_t start) {
    // Bounds are checked before each read, so "\x4" at the end of the text fails instead of
    // reading past it.
    const int high = pos_ < text_.size() ? hex_digit(text_[pos_]) : -1;
    const int low = pos_ + 1 < text_.size() ? hex_digit(text_[pos_ + 1]) : -1;
    if (high < 0 || low < 0) return fail(start, "\\x needs two hex digits");
    pos_ += 2;
    // For "\x1b", high is 1 and low is 11, giving 1 * 16 + 11 = 27, that is 0x1B.
    const auto byte = static_cast<std::uint8_t>(high * 16 + low);
    if (byte == 0) return fail(start, "\\x00: a NUL cannot be stored, it ends every string");
    add(byte);
  }

  void character() {
    const std::size_t start = pos_;
    // Decodes one character from the rest of the text; decoded.length is the number of bytes it
    // used.
    const Utf8Decode decoded = decode_utf8(text_.substr(pos_));
    if (decoded.status != Utf8Decode::Status::kCharacter) return fail(start, "not valid UTF-8");
    pos_ += decoded.length;
    const char32_t code_point = decoded.code_point;
    if (code_point == 0) return fail(start, "a NUL cannot be stored, it ends every string");
    // Printable ASCII and control characters written as such are their own byte.
    if (code_point < 0x80) return add(static_cast<std::uint8_t>(code_point));
    const std::optional<std::uint8_t> byte = unicode_to_cp437(code_point);
    // The character's own UTF-8 bytes, kept only to quote it in the error message.
    const std::string glyph(text_.substr(start, pos_ - start));
    if (!byte)
      return fail(start, "'" + glyph + "' (" + code_point_name(code_point) + ") has no CP437 form");
    // A glyph whose CP437 byte the console would act on instead of showing is refused; the message
    // names the \xHH form that stores that byte on purpose.
    if (acts_on(*byte, shown_))
      return fail(start, "'" + glyph + "' is CP437 byte " + hex_byte(*byte).substr(2) +
                             ", which the console acts on instead of showing; write " +
                             hex_byte(*byte) + " if the byte is meant");
    add(*byte);
  }

  void add(std::uint8_t byte) { out_.bytes.push_back(static_cast<char>(byte)); }

  std::string_view text_;
  ShownBy shown_;
  SourceString& out_;
  std::size_t pos_ = 0;
  std::size_t error_column_ = 0;
  std::string error_;
};

// The source form of one byte, away from the string's edges.
std::string encode_byte(std::uint8_t byte, std::string_view specials) {
  // Each named escape here is one the decoder reads back to the same byte, so encoding then
  // decoding gives the bytes back.
  switch (byte) {
    case 0x1B:
      return "\\e";
    case 0x0A:
      return "\\n";
    case 0x0D:
      return "\\r";
    case 0x09:
      return "\\t";
    case 0x07:
      return "\\a";
    case 0x08:
      return "\\b";
    case '\\':
      return "\\\\";
    case 0xFF:
      return hex_byte(byte);  // a no-break space would be invisible in an editor
    default:
      break;
  }
  // Printable ASCII is written as itself, behind a backslash when it is one of `specials`; the
  // decoder's punctuation rule turns "\|" back into '|'.
  if (byte >= 0x20 && byte < 0x7F) {
    std::string out;
    if (specials.find(static_cast<char>(byte)) != std::string_view::npos) out.push_back('\\');
    out.push_back(static_cast<char>(byte));
    return out;
  }
  // Every remaining byte is written as its CP437 glyph in UTF-8.
  return cp437_to_utf8(byte);
}

}  // namespace

bool decode_source_string(std::string_view text, ShownBy shown, SourceString& out,
                          std::string& error) {
  return Decoder(text, shown, out).run(error);
}

// Returns `error` unchanged when it lacks the "column " prefix or when `field` does not start
// inside `line`. Example: "column 3: not valid UTF-8" for a field starting 10 bytes into the line
// becomes "column 13: not valid UTF-8".
std::string columns_from_line_start(const std::string& error, std::string_view line,
                                    std::string_view field) {
  constexpr std::string_view kColumn = "column ";
  if (!error.starts_with(kColumn) || field.data() < line.data() ||
      field.data() > line.data() + line.size())
    return error;
  // `digits` ends just past the column number, so the rest of the message is kept as it stands.
  std::size_t digits = kColumn.size();
  while (digits < error.size() && std::isdigit(static_cast<unsigned char>(error[digits])))
    ++digits;
  // Counted the decoder's way, in bytes.
  const auto offset = field.data() - line.data();
  const long column = std::stol(error.substr(kColumn.size(), digits - kColumn.size())) + offset;
  return std::string(kColumn) + std::to_string(column) + error.substr(digits);
}

std::string encode_source_string(const SourceString& value, const EncodeContext& context) {
  std::string out;
  const std::string& bytes = value.bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only the first and last bytes can be guarded; in a one-byte string either flag guards that
    // byte.
    const bool guarded =
        (context.guard_start && i == 0) || (context.guard_end && i + 1 == bytes.size());
    // An escaped blank at a guarded end decodes back to a space, and trim_blanks cannot strip it.
    if (guarded && bytes[i] == ' ') {
      out += "\\ ";
      continue;
    }
    out += encode_byte(static_cast<std::uint8_t>(bytes[i]), context.specials);
  }
  // The output is empty only when there are no bytes, since every byte encodes to at least one
  // character; \c or \z may still follow the "\&".
  if (out.empty() && context.mark_empty) out = "\\&";
  // \z takes precedence over \c, because an unterminated string has no marker anyway.
  if (value.unterminated) {
    out += "\\z";
  } else if (!value.marker) {
    out += "\\c";
  }
  return out;
}

// Views into `file`: "a\r\nb" gives {"a", "b"}, "a\n" gives only {"a"} with no empty last line,
// and an empty file gives no lines.
std::vector<std::string_view> split_lines(std::string_view file) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? file.size() : end + 1;
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(start, end - start);
    // Only one "\r" directly before the "\n" is dropped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

// Only spaces and tabs count as blanks; other whitespace is kept.
std::string_view trim_blanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace bbsdir::tools
