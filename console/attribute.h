// The PC text attribute: one byte per cell, bits 0-3 the foreground colour,
// bits 4-6 the background, bit 7 blink. Colour numbers are the PC's, in
// blue-green-red order; ANSI numbers its colours red-green-blue, so every
// conversion between the two goes through the one table here.
#pragma once

#include <array>
#include <cstdint>

namespace bbsdir {

constexpr std::uint8_t kForegroundBits = 0x0F;
constexpr std::uint8_t kBrightBit = 0x08;
constexpr std::uint8_t kBackgroundBits = 0x70;
constexpr std::uint8_t kBlinkBit = 0x80;

// Colours by their PC numbers.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kLightGreen = 10;
constexpr std::uint8_t kLightCyan = 11;
constexpr std::uint8_t kLightRed = 12;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;

// Whole attributes the program sets.
constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kWhiteOnBlack = 0x0F;
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::uint8_t kBlinkingWhiteOnRed = 0xCF;

// ANSI colour number (0-7) of a PC colour (0-7), and the reverse: the
// mapping swaps blue and red, so it is its own inverse.
constexpr std::array<std::uint8_t, 8> kPcAnsiColourOrder = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int ansi_colour(int pc_colour) {
  return kPcAnsiColourOrder[pc_colour & 7];
}
constexpr int pc_colour(int ansi_colour_number) {
  return kPcAnsiColourOrder[ansi_colour_number & 7];
}

constexpr int foreground_of(std::uint8_t attribute) {
  return attribute & kForegroundBits;
}
constexpr int background_of(std::uint8_t attribute) {
  return (attribute & kBackgroundBits) >> 4;
}
constexpr bool blinks(std::uint8_t attribute) {
  return (attribute & kBlinkBit) != 0;
}

}  // namespace bbsdir
