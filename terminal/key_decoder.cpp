#include "terminal/key_decoder.h"

#include "console/cp437.h"
#include "console/utf8.h"
#include "terminal/terminal_keys.h"

namespace bbsdir {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::int64_t now_ms) {
  if (skip_overlong(byte)) return;
  pending_.push_back(static_cast<char>(byte));
  resolve();
  // What stays pending either began before this byte and keeps its wait, or
  // is this byte alone (whatever it followed was decided by it), and waits
  // from now.
  if (pending_.size() == 1) pending_since_ = now_ms;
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
  const Utf8Decode decoded = decode_utf8(pending_);
  switch (decoded.status) {
    case Utf8Decode::Status::kIncomplete:
      return 0;
    case Utf8Decode::Status::kInvalid:
      return decoded.length;  // dropped; the next byte starts afresh
    case Utf8Decode::Status::kCharacter:
      if (auto byte = unicode_to_cp437(decoded.code_point)) deliver(*byte);  // no PC glyph: dropped
      return decoded.length;
  }
  return decoded.length;
}

}  // namespace bbsdir
