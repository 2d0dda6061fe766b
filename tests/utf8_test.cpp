// The one UTF-8 decoder: characters, sequences still arriving, and what is
// no character, with how many bytes a reader drops for it.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace bbsdir {
namespace {

using Status = Utf8Decode::Status;

TEST(Utf8, DecodesStrictly) {
  struct Case {
    const char* name;
    std::string bytes;
    Status status;
    char32_t code_point;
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
  };
  for (const Case& c : cases) {
    const Utf8Decode decoded = decode_utf8(c.bytes);
    EXPECT_EQ(decoded.status, c.status) << c.name;
    EXPECT_EQ(decoded.length, c.length) << c.name;
    if (c.status == Status::kCharacter) {
      EXPECT_EQ(decoded.code_point, c.code_point) << c.name;
    }
  }
}

}  // namespace
}  // namespace bbsdir
