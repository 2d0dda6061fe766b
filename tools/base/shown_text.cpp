/*
 * Escapes control characters in text so it can be printed. Bytes below 0x80 are mapped one at a
 * time; a higher byte goes to decode_utf8, and the whole character it yields is copied unless it
 * is a C1 control.
 */
#include "tools/base/shown_text.h"

#include <cstdio>

#include "console/utf8.h"

namespace bbsdir::tools {

namespace {

std::string hex(const char* format, unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      if (byte == 0x1B)
        out += "\\e";
      else if (byte < 0x20 || byte == 0x7F)
        out += hex("\\x%02x", byte);
      else
        out += static_cast<char>(byte);
      text.remove_prefix(1);
      continue;
    }
    const Utf8Decode decoded = decode_utf8(text);
    // A byte that starts no valid character is escaped alone and scanning resumes at the next
    // byte, so the bytes after it are still read.
    if (decoded.status != Utf8Decode::Status::kCharacter) {
      out += hex("\\x%02x", byte);
      text.remove_prefix(1);
      continue;
    }
    if (decoded.code_point >= 0x80 && decoded.code_point <= 0x9F)
      out += hex("\\u%04x", static_cast<unsigned>(decoded.code_point));
    else
      out.append(text.substr(0, decoded.length));
    text.remove_prefix(decoded.length);
  }
  return out;
}

}  // namespace bbsdir::tools
