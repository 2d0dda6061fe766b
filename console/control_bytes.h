// The bytes the console acts on instead of showing their glyph. Which they
// are depends on the way the program writes: straight to the screen, bell,
// backspace, carriage return and line feed act and every other byte is a
// glyph (the tab's circle, the escape's arrow); through a standard stream,
// the tab moves to the next stop and the escape starts a sequence as well.
// The screen and the stream interpreter act on exactly these, and whatever
// decides whether a glyph can be written as it is asks here.
#pragma once

#include <cstdint>

namespace bbsdir {

inline constexpr std::uint8_t kBell = 0x07;
inline constexpr std::uint8_t kBackspace = 0x08;
inline constexpr std::uint8_t kTab = 0x09;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kEscape = 0x1B;

enum class WrittenBy {
  kScreen,      // Screen::write
  kTextStream,  // TextStream: the program's standard output and error
};

// True when the console acts on `byte` written the `written` way.
constexpr bool acts_on(std::uint8_t byte, WrittenBy written) {
  switch (byte) {
    case kBell:
    case kBackspace:
    case kLineFeed:
    case kCarriageReturn:
      return true;
    case kTab:
    case kEscape:
      return written == WrittenBy::kTextStream;
    default:
      return false;
  }
}

}  // namespace bbsdir
