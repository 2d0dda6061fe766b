// The scrambling of stored strings, one constant for every data file: storing
// rotates each byte left by kScrambleRotation bits, reading rotates it right.
// A rotated byte is never 0, so a stored string holds no NUL before its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bbsdir {

constexpr int kScrambleRotation = 1;
constexpr std::uint8_t kStringEnd = 0x00;
// A stored string whose last stored byte is a line feed loses that byte on
// reading; data files end every string with it, unscrambled, so no string can
// lose its last character.
constexpr std::uint8_t kLineFeedMarker = 0x0A;

constexpr std::uint8_t scramble_byte(std::uint8_t byte) {
  return static_cast<std::uint8_t>((byte << kScrambleRotation) | (byte >> (8 - kScrambleRotation)));
}

constexpr std::uint8_t unscramble_byte(std::uint8_t byte) {
  return static_cast<std::uint8_t>((byte >> kScrambleRotation) | (byte << (8 - kScrambleRotation)));
}

// The stored form of `text`: each byte scrambled, then the unscrambled line
// feed marker and the NUL. `text` must not hold a NUL byte.
std::string store_string(std::string_view text);

}  // namespace bbsdir
