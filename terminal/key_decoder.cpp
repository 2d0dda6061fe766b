#include "terminal/key_decoder.h"

#include "console/cp437.h"
#include "terminal/terminal_keys.h"

namespace bbsdir {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// The length a UTF-8 lead byte announces, or 0 for a byte that cannot lead
// (a stray continuation byte, or a lead that only overlong or out-of-range
// characters use).
std::size_t utf8_length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The allowed range of the byte after `lead`, which rules out overlong
// forms, surrogates and code points past U+10FFFF.
bool second_byte_fits(std::uint8_t lead, std::uint8_t second) {
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  return second >= low && second <= high;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::int64_t now_ms) {
  advance(now_ms);
  if (skip_overlong(byte)) return;
  if (pending_.empty()) pending_since_ = now_ms;
  pending_.push_back(static_cast<char>(byte));
  resolve();
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  for (char c : bytes)
    feed(static_cast<std::uint8_t>(c), now_ms);
}

void KeyDecoder::advance(std::int64_t now_ms) {
  if (!pending_.empty() && now_ms >= pending_since_ + kEscapeWaitMs) settle();
}

void KeyDecoder::finish() {
  if (!pending_.empty()) settle();
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + kEscapeWaitMs;
}

std::optional<std::uint8_t> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

// Decodes everything at the front of pending_ that is complete; what is
// left is one unfinished sequence or character.
void KeyDecoder::resolve() {
  while (!pending_.empty()) {
    const auto lead = static_cast<std::uint8_t>(pending_[0]);
    std::size_t used = 1;
    if (lead == kEsc) {
      const SequenceMeaning meaning = parse_escape_sequence(pending_);
      if (!meaning.complete) return;
      for (std::uint8_t key : meaning.keys)
        deliver(key);
      used = meaning.length;
      skipping_overlong_ = meaning.overlong;
    } else if (lead >= 0x80) {
      used = take_utf8();
      if (used == 0) return;
    } else {
      take_plain(lead);
    }
    pending_.erase(0, used);
  }
}

// The wait is over: a lone Esc is the Esc key, Esc and one byte of a
// sequence's introducer is Alt with that key, and anything longer that never
// finished is dropped.
void KeyDecoder::settle() {
  if (pending_ == "\x1b") {
    deliver(kEsc);
  } else if (pending_.size() == 2 && pending_[0] == kEsc) {
    for (std::uint8_t key : alt_key(static_cast<std::uint8_t>(pending_[1])))
      deliver(key);
  }
  pending_.clear();
}

bool KeyDecoder::skip_overlong(std::uint8_t byte) {
  if (!skipping_overlong_) return false;
  if (byte >= 0x20 && byte <= 0x3F) return true;  // parameters and intermediates
  skipping_overlong_ = false;
  return byte >= 0x40 && byte <= 0x7E;  // its final byte; anything else is input again
}

void KeyDecoder::take_plain(std::uint8_t byte) {
  switch (byte) {
    case 0x7F:  // Backspace on most terminals, Delete from BBS terminal programs
      if (delete_is_0x7f_) {
        deliver(0);
        deliver(0x53);
      } else {
        deliver(8);
      }
      break;
    case '\n':  // Enter from a pipe or a terminal in newline mode
      deliver('\r');
      break;
    case 0:  // Ctrl-Space: the PC reports it as an extended key, never a bare 0
      deliver(0);
      deliver(3);
      break;
    default:
      deliver(byte);
  }
}

std::size_t KeyDecoder::take_utf8() {
  const auto lead = static_cast<std::uint8_t>(pending_[0]);
  const std::size_t length = utf8_length(lead);
  if (length == 0) return 1;  // dropped
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= pending_.size()) return 0;
    const auto b = static_cast<std::uint8_t>(pending_[i]);
    const bool fits = i == 1 ? second_byte_fits(lead, b) : (b & 0xC0) == 0x80;
    if (!fits) return i;  // broken: drop what came so far, the byte starts afresh
  }
  char32_t code_point = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    code_point = (code_point << 6) | (static_cast<std::uint8_t>(pending_[i]) & 0x3F);
  }
  if (auto byte = unicode_to_cp437(code_point)) deliver(*byte);  // no PC glyph: dropped
  return length;
}

}  // namespace bbsdir
