// The PC console as the program sees it: one screen model written by
// positioned writes and by the standard output and error streams in call
// order, and a keyboard that presents the screen before every wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/frontend.h"
#include "console/screen.h"
#include "console/text_stream.h"

namespace bbsdir {

// What a keyboard read gives: a byte in PC form, or the news that the user
// asked to break off or that no key will ever come again. Callers pass the
// last two back up as values until the program's entry answers them.
struct KeyboardByte {
  enum class Kind { kKey, kBreakRequested, kInputEnded };
  Kind kind = Kind::kKey;
  std::uint8_t byte = 0;

  bool is_key() const { return kind == Kind::kKey; }
};

class PcConsole {
 public:
  explicit PcConsole(Frontend& frontend) : frontend_(frontend) {}
  PcConsole(const PcConsole&) = delete;
  PcConsole& operator=(const PcConsole&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Standard output and standard error: text streams into the same screen.
  void write_output(std::string_view text) { output_.write(text); }
  void write_error(std::string_view text);
  // Everything written to standard error, for a front end that also shows it
  // outside the screen once the program has ended.
  const std::string& error_text() const { return error_text_; }

  // Presents the screen and waits for one keyboard byte in PC form.
  KeyboardByte read_keyboard_byte();
  void present() { frontend_.present(screen_.frame()); }

 private:
  Frontend& frontend_;
  Screen screen_;
  TextStream output_{screen_};
  TextStream error_{screen_};
  std::string error_text_;
};

}  // namespace bbsdir
