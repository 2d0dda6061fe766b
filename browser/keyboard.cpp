/*
 * Reads keys from the console and folds an extended key's zero byte and scan code into one byte,
 * the keypad digit for a navigation key; wait_key skips this folding.
 */
#include "browser/keyboard.h"

namespace bbsdir {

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

KeyboardByte read_key(PcConsole& console) {
  const KeyboardByte read = console.read_keyboard_byte();
  // Only a zero key byte announces a scan code; any other byte, a break or the end of input is
  // returned as read.
  if (!read.is_key() || read.byte != 0) return read;
  KeyboardByte scan_code = console.read_keyboard_byte();
  if (scan_code.is_key()) scan_code.byte = normalise_extended_key(scan_code.byte);
  return scan_code;
}

std::optional<Interrupt> wait_key(PcConsole& console) {
  return interrupt_of(console.read_keyboard_byte());
}

}  // namespace bbsdir
