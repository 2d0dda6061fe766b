/*
 * Plays a key script back as PC keyboard bytes, saving the last presented frame at each key wait,
 * and dumps frames as UTF-8 text rows or as hex attribute pairs.
 */
#include "headless/headless_frontend.h"

#include <cstdio>

#include "console/cp437.h"

namespace bbsdir {

int HeadlessFrontend::read_byte() {
  // A read that follows a 0 byte is that key's scan code, not a wait of its own; a wait is still
  // saved once the script has run out.
  if (!scan_code_next_) waits_.push_back(last_);
  if (next_ >= keys_.size()) return kEndOfInput;
  const int byte = keys_[next_++];
  scan_code_next_ = byte == 0 && !scan_code_next_;
  return byte;
}

std::string row_text(const Frame& frame, int row) {
  std::string out;
  for (int column = 1; column <= kColumns; ++column) {
    append_utf8(out, cp437_to_unicode(frame.at(column, row).glyph));
  }
  return out;
}

std::string dump_characters(const Frame& frame) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    out += row_text(frame, row);
    out.push_back('\n');
  }
  return out;
}

std::string dump_attributes(const Frame& frame) {
  std::string out;
  char hex[3];
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      std::snprintf(hex, sizeof hex, "%02X", frame.at(column, row).attribute);
      out += hex;
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace bbsdir
