// Keys in the program's normalised form: an extended key (a 0 byte, then its
// scan code) becomes the digit the same key carries on the keypad, so the
// arrow and paging keys and the keypad digits mean the same.
#pragma once

#include <cstdint>
#include <optional>

#include "browser/outcome.h"
#include "console/pc_console.h"

namespace bbsdir {

constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;

// The keypad digit that an extended key's scan code stands for (Home "7",
// Up "8", PgUp "9", Left "4", Right "6", End "1", Down "2", PgDn "3"); any
// other scan code is returned unchanged.
std::uint8_t normalise_extended_key(std::uint8_t scan_code);

// One key, an extended key replaced by its keypad digit or its scan code;
// or the break or end of input that came instead.
KeyboardByte read_key(PcConsole& console);

// Waits for any key: reads one byte and ignores it. An extended key leaves
// its scan code for the next read. Returns what came instead of a key, if so.
std::optional<Interrupt> wait_key(PcConsole& console);

}  // namespace bbsdir
