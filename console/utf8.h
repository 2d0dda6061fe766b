// UTF-8, decoded strictly in one place for everyone who reads it: keys from a
// terminal, the toolkit's source texts, the test terminal and the fuzz
// checks. Only shortest forms of Unicode scalar values are characters:
// overlong forms, surrogates and code points past U+10FFFF are not.
#pragma once

#include <cstddef>
#include <string_view>

namespace bbsdir {

struct Utf8Decode {
  enum class Status {
    kCharacter,   // `length` bytes make `code_point`
    kIncomplete,  // the bytes so far begin a character; more are needed
    kInvalid,     // the first `length` bytes (at least 1) begin no character
  };
  Status status = Status::kInvalid;
  char32_t code_point = 0;
  std::size_t length = 1;
};

// Decodes the character at the start of `bytes`, which must not be empty.
// An invalid sequence's length is how far it stayed well formed, so that a
// reader can drop those bytes and start afresh with the next.
Utf8Decode decode_utf8(std::string_view bytes);

}  // namespace bbsdir
