/*
 * Sends standard error into the shared screen while keeping a copy, and turns the front end's raw
 * key result into a KeyboardByte after presenting the screen.
 */
#include "console/pc_console.h"

namespace bbsdir {

void PcConsole::write_error(std::string_view text) {
  error_.write(text);
  error_text_.append(text);
}

KeyboardByte PcConsole::read_keyboard_byte() {
  present();
  const int byte = frontend_.read_byte();
  if (byte == kBreakRequested) return {KeyboardByte::Kind::kBreakRequested};
  // Any other negative result, kEndOfInput included, counts as input ended.
  if (byte < 0) return {KeyboardByte::Kind::kInputEnded};
  return {KeyboardByte::Kind::kKey, static_cast<std::uint8_t>(byte)};
}

}  // namespace bbsdir
