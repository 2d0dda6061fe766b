// Small console helpers the screens share: centring a line, parking the
// cursor, and reading keys in the program's normalised form.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/pc_console.h"

namespace bbsdir {

// Colours used by the screens (attribute bytes or foreground colours).
constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kWhiteOnBlack = 0x0F;
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::uint8_t kBlinkingWhiteOnRed = 0xCF;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kLightGreen = 10;
constexpr std::uint8_t kLightCyan = 11;
constexpr std::uint8_t kLightRed = 12;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;

// Keys as bytes.
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;

// Writes `text` from column 41 - length / 2 of `row` with the current attribute.
void centre_line(PcConsole& console, int row, std::string_view text);

// Black foreground, cursor to column 1 of row 1, row 1 cleared.
void park_cursor(PcConsole& console);

// The keypad digit that an extended key's scan code stands for (Home "7",
// Up "8", PgUp "9", Left "4", Right "6", End "1", Down "2", PgDn "3"); any
// other scan code is returned unchanged.
std::uint8_t normalise_extended_key(std::uint8_t scan_code);

// One key, an extended key replaced by its keypad digit or its scan code.
std::uint8_t read_key(PcConsole& console);

// Waits for any key: reads one byte and ignores it. An extended key leaves
// its scan code for the next read.
void wait_key(PcConsole& console);

}  // namespace bbsdir
