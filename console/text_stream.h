// Standard output and standard error of the program, written into the screen
// at its cursor, the way a DOS console with an ANSI driver did: each line feed
// goes out as carriage return + line feed, tabs move to the next multiple of
// 8, and escape sequences are interpreted here. Nothing written through a
// stream ever reaches the real terminal as a control byte.
//
// Interpreted: SGR (m), cursor place (H, f), relative moves (A-D), clears (J,
// K), save and restore (s, u), line wrap (=7h, =7l). Every other complete CSI
// sequence is consumed without effect; ESC followed by anything but '[' is
// dropped and the byte is written as ordinary output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace bbsdir {

class TextStream {
 public:
  explicit TextStream(Screen& screen) : screen_(screen) {}

  void write(std::string_view text);
  // True when `byte` went onto the screen as a glyph: it was neither acted
  // on nor taken into an escape sequence.
  bool write_byte(std::uint8_t byte);

 private:
  enum class State { kText, kEscape, kControlSequence };

  bool write_text_byte(std::uint8_t byte);
  void write_glyph(std::uint8_t glyph);
  void new_line();
  void tab();
  bool collect_sequence_byte(std::uint8_t byte);
  void run_sequence(std::uint8_t final_byte);
  void select_graphic_rendition();
  void set_cursor_place();
  void move_relative(std::uint8_t direction);
  void set_mode(bool on);
  int parameter(std::size_t index, int when_absent) const;
  std::uint8_t scroll_attribute() const;

  Screen& screen_;
  State state_ = State::kText;
  std::string parameters_;  // bytes between "ESC[" and the final byte
  bool wrap_ = true;
  int saved_column_ = 1;
  int saved_row_ = 1;
};

}  // namespace bbsdir
