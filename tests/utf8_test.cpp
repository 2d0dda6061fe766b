// The one UTF-8 decoder: characters, sequences still arriving, and what is
// no character, with how many bytes a reader drops for it.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace bbsdir {
namespace {

using Status = Utf8Decode::Status;

// Each row pins one outcome of decode_utf8 at a strict range edge: E0 needs a second byte from A0,
// ED a second byte below A0, F0 one from 90, F4 one up to 8F, while C0, C1 and F5 upward never
// lead. An invalid sequence reports the bytes to drop. The drop is one byte when the second byte
// is already out of range. It is two bytes for "\xE2\x95x", whose prefix was fine.
TEST(Utf8, DecodesStrictly) {
  struct Case {
    const char* name;
    std::string bytes;
    Status status;
    // Compared only for kCharacter rows; the 0 in the other rows is never checked.
    char32_t code_point;
    // The bytes of the character, the bytes seen so far for kIncomplete, or the bytes to drop for
    // kInvalid.
    std::size_t length;
  } cases[] = {
      {"ASCII", "A", Status::kCharacter, U'A', 1},
      {"two bytes", "\xC3\xA9", Status::kCharacter, U'é', 2},
      {"three bytes", "\xE2\x95\x94", Status::kCharacter, U'╔', 3},
      {"four bytes", "\xF0\x9F\x98\x80", Status::kCharacter, 0x1F600, 4},
      {"only the first character", "\xC3\xA9x", Status::kCharacter, U'é', 2},
      {"lead alone", "\xE2", Status::kIncomplete, 0, 1},
      {"two of three", "\xE2\x95", Status::kIncomplete, 0, 2},
      {"stray continuation", "\x80", Status::kInvalid, 0, 1},
      {"overlong two-byte lead", "\xC0\xAF", Status::kInvalid, 0, 1},
      {"overlong three bytes", "\xE0\x80\xAF", Status::kInvalid, 0, 1},
      {"surrogate", "\xED\xA0\x80", Status::kInvalid, 0, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Status::kInvalid, 0, 1},
      {"lead past F4", "\xF5\x80\x80\x80", Status::kInvalid, 0, 1},
      {"broken after two", "\xE2\x95x", Status::kInvalid, 0, 2},
      {"lowest two bytes", "\xC2\x80", Status::kCharacter, 0x80, 2},
      {"overlong C1 lead", "\xC1\xBF", Status::kInvalid, 0, 1},
      {"lowest three bytes", "\xE0\xA0\x80", Status::kCharacter, 0x800, 3},
      {"last before the surrogates", "\xED\x9F\xBF", Status::kCharacter, 0xD7FF, 3},
      {"low surrogate", "\xED\xBF\xBF", Status::kInvalid, 0, 1},
      {"first after the surrogates", "\xEE\x80\x80", Status::kCharacter, 0xE000, 3},
      {"lowest four bytes", "\xF0\x90\x80\x80", Status::kCharacter, 0x10000, 4},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", Status::kInvalid, 0, 1},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", Status::kCharacter, 0x10FFFF, 4},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", Status::kInvalid, 0, 1},
      {"FF", "\xFF", Status::kInvalid, 0, 1},
      {"three of four", "\xF0\x9F\x98", Status::kIncomplete, 0, 3},
  };
  for (const Case& c : cases) {
    // Only the first sequence is decoded: "\xC3\xA9x" gives é with length 2 and leaves the x
    // unread.
    const Utf8Decode decoded = decode_utf8(c.bytes);
    EXPECT_EQ(decoded.status, c.status) << c.name;
    EXPECT_EQ(decoded.length, c.length) << c.name;
    if (c.status == Status::kCharacter) {
      EXPECT_EQ(decoded.code_point, c.code_point) << c.name;
    }
  }
}

// Readers of whole texts get U+FFFD for each byte that begins no character
// and go on with the next byte; the count of characters and the validity of
// a text follow the same reading.
TEST(Utf8, WholeTextsReplaceEachBadByte) {
  constexpr char32_t R = kReplacementCharacter;
  struct Case {
    const char* name;
    std::string text;
    std::u32string read;
  } cases[] = {
      {"characters", "A\xC3\xA9\xE2\x95\x94", U"A\u00E9\u2554"},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"overlong NUL", "a\xC0\x80", {U'a', R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"cut short by the end", "x\xE2\x95", {U'x', R, R}},
      {"broken off", "\xE2\x95x", {R, R, U'x'}},
      {"stray continuation", "\x80y", {R, U'y'}},
  };
  // Whole-text reading drops one byte per U+FFFD, not decode_utf8's length. For "\xE2\x95x", the
  // E2 gives R. The 95 is then a stray continuation, giving R again, and then x follows.
  for (const Case& c : cases) {
    std::u32string read;
    // The loop has no increment, so next_code_point must advance `at` by at least one byte on
    // every call.
    for (std::size_t at = 0; at < c.text.size();)
      read.push_back(next_code_point(c.text, at));
    EXPECT_EQ(read, c.read) << c.name;
    // Each U+FFFD counts as a character: "x\xE2\x95" counts 3.
    EXPECT_EQ(count_characters(c.text), c.read.size()) << c.name;
    // A sequence cut short by the end makes a whole text invalid, though decode_utf8 calls it
    // kIncomplete.
    EXPECT_EQ(is_valid_utf8(c.text), c.read.find(R) == std::u32string::npos) << c.name;
  }
}

}  // namespace
}  // namespace bbsdir
