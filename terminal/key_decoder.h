// Turns the bytes a terminal sends into PC keyboard bytes. A pure state
// machine: the caller feeds bytes with the time they were read and asks for
// keys; it never reads or sleeps. An Esc byte may start a sequence or be the
// Esc key, so it waits kEscapeWaitMs for more bytes (deadline() says until
// when). Only the caller knows whether more bytes are waiting to be read, so
// only advance() ends the wait, and the caller calls it when the input has
// gone quiet: bytes fed always carry on what is pending, however late they
// were read, so a sequence whose bytes had all arrived decodes whole whatever
// the size of the reads.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace bbsdir {

class KeyDecoder {
 public:
  // BBS terminal programs send Delete as byte 0x7F and Backspace as 0x08;
  // most other terminals send Backspace as 0x7F. `delete_is_0x7f` picks the
  // first reading, for clients of the ANSI-BBS set.
  explicit KeyDecoder(bool delete_is_0x7f = false) : delete_is_0x7f_(delete_is_0x7f) {}

  // Terminals send a sequence in one write; 25 ms is far longer than the gap
  // between its bytes even over a network, and short enough to feel instant.
  static constexpr std::int64_t kEscapeWaitMs = 25;

  void feed(std::uint8_t byte, std::int64_t now_ms);
  void feed(std::string_view bytes, std::int64_t now_ms);
  // Nothing more is waiting to be read at `now_ms`: settles what is pending
  // if its wait has run out.
  void advance(std::int64_t now_ms);
  // Input has ended: settles what is pending at once.
  void finish();
  // When a pending Esc or partial sequence will be settled, if any is pending.
  std::optional<std::int64_t> deadline() const;

  bool has_key() const { return !keys_.empty(); }
  // The next PC keyboard byte: an extended key is 0 and then its scan code.
  std::optional<std::uint8_t> next_key();

 private:
  void resolve();
  void settle();
  void take_plain(std::uint8_t byte);
  // Bytes of a UTF-8 character at the front of pending_: how many are used
  // (0 while incomplete) and its CP437 byte, if it has one.
  std::size_t take_utf8();
  void deliver(std::uint8_t byte) { keys_.push_back(byte); }

  // Drops the parameter bytes of an overlong sequence; true when it took `byte`.
  bool skip_overlong(std::uint8_t byte);

  bool delete_is_0x7f_;
  std::string pending_;
  bool skipping_overlong_ = false;
  std::int64_t pending_since_ = 0;
  std::deque<std::uint8_t> keys_;
};

}  // namespace bbsdir
