/*
 * Console helpers for the screens: centring text, parking the cursor in black on a cleared first
 * row, and reading keys so that an extended key's two bytes become one keypad digit.
 */
#include "browser/console.h"

namespace bbsdir {

void centre_line(PcConsole& console, int row, std::string_view text) {
  // The length is halved with integer division, so a 10-character text starts at column 36 and
  // ends at 45.
  const int column = 41 - static_cast<int>(text.size()) / 2;
  console.screen().move_to(column, row);
  console.screen().write(text);
}

void park_cursor(PcConsole& console) {
  Screen& screen = console.screen();
  screen.set_foreground(kBlack);
  screen.move_to(1, 1);
  screen.clear_to_end_of_row();
}

std::uint8_t normalise_extended_key(std::uint8_t scan_code) {
  switch (scan_code) {
    case 0x47:  // Home
      return '7';
    case 0x48:  // Up
      return '8';
    case 0x49:  // PgUp
      return '9';
    case 0x4B:  // Left
      return '4';
    case 0x4D:  // Right
      return '6';
    case 0x4F:  // End
      return '1';
    case 0x50:  // Down
      return '2';
    case 0x51:  // PgDn
      return '3';
    default:
      return scan_code;
  }
}

std::uint8_t read_key(PcConsole& console) {
  const std::uint8_t byte = console.read_keyboard_byte();
  // A zero byte announces an extended key, and its scan code follows in the next byte.
  if (byte != 0) return byte;
  return normalise_extended_key(console.read_keyboard_byte());
}

void wait_key(PcConsole& console) {
  console.read_keyboard_byte();
}

}  // namespace bbsdir
