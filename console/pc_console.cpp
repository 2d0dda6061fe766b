#include "console/pc_console.h"

namespace bbsdir {

void PcConsole::write_error(std::string_view text) {
  error_.write(text);
  error_text_.append(text);
}

void PcConsole::present() {
  if (screen_.bells() != bells_passed_on_) {
    bells_passed_on_ = screen_.bells();
    frontend_.ring_bell();
  }
  frontend_.present(screen_.frame());
}

std::uint8_t PcConsole::read_keyboard_byte() {
  present();
  const int byte = frontend_.read_byte();
  if (byte == kBreakRequested) throw BreakRequest{};
  if (byte < 0) throw ProgramEnd{0};
  return static_cast<std::uint8_t>(byte);
}

}  // namespace bbsdir
