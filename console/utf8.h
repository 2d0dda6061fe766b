// UTF-8, decoded strictly in one place for everyone who reads it: keys from a
// terminal, the toolkit's source texts, the lists `import` reads (their
// encoding, their fields, the widths of names), the test terminal and the
// fuzz checks. Only shortest forms of Unicode scalar values are characters:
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

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// next_code_point below, at a byte of 0x80 or above.
char32_t next_non_ascii_code_point(std::string_view text, std::size_t& at);

// For a reader of whole texts: the character at `text[at]`, moving `at`
// past it. A byte that begins no character (an overlong form, a surrogate,
// past U+10FFFF, a stray continuation byte, or a sequence broken off or cut
// short by the end of the text) gives U+FFFD and moves `at` on by that one
// byte, so each such byte is replaced on its own. `at` must lie in `text`.
inline char32_t next_code_point(std::string_view text, std::size_t& at) {
  // ASCII, most of any text, is its own code point, taken without a call.
  if (const auto byte = static_cast<unsigned char>(text[at]); byte < 0x80) {
    ++at;
    return byte;
  }
  return next_non_ascii_code_point(text, at);
}

// The number of characters of `text` as next_code_point reads them (each
// byte that begins no character counts as one): the columns the text takes
// where each character takes one.
std::size_t count_characters(std::string_view text);

// True when all of `bytes` is characters by decode_utf8's rules.
bool is_valid_utf8(std::string_view bytes);

}  // namespace bbsdir
