// A small terminal for tests. It acts on the bytes the renderer and the
// terminal front end send (cursor motions, colours, erases, autowrap, the
// alternate screen, UTF-8 glyphs) and turns what it shows back into PC
// cells, so a test can check what a real terminal would show. Anything it
// does not know is an error, so a stray sequence fails the test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace bbsdir::testing {

class VtReplay {
 public:
  // What glyph bytes are: UTF-8 as the utf8 and ascii profiles send, or
  // CP437 bytes as a BBS terminal program reads them.
  enum class Encoding { kUtf8, kCp437 };

  explicit VtReplay(int columns = kColumns, int rows = kRows, Encoding encoding = Encoding::kUtf8);

  // Acts on `bytes`; throws std::runtime_error on a sequence it does not know.
  void feed(std::string_view bytes);

  // The top-left 80 x 25 cells in PC form; default colours read as light
  // grey on black. The cursor is the terminal's when it lies in that area.
  Frame frame() const;

  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  bool scrolled() const { return scrolled_; }
  bool autowrap() const { return autowrap_; }
  bool alternate_screen() const { return alternate_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool in_update() const { return in_update_; }
  // True when a glyph or a coloured erase touched a cell right of column 80
  // or below row 25 (an erase in default colours leaves the terminal's look).
  bool touched_outside() const { return touched_outside_; }
  // True when the colours are the terminal's defaults.
  bool colours_reset() const { return foreground_ < 0 && background_ < 0 && !blink_ && !bold_; }
  // One row of the screen as UTF-8, trailing blanks removed.
  std::string row_text(int row) const;

 private:
  struct TermCell {
    char32_t code_point = ' ';
    int foreground = -1;  // 0-15, or -1 for the default
    int background = -1;  // 0-7, or -1 for the default
    bool blink = false;
  };

  static bool draws_control_as_glyph(std::uint8_t b);
  void byte(std::uint8_t b);
  void control(std::uint8_t b);
  void glyph(char32_t code_point);
  void escape(std::uint8_t b);
  void control_sequence(std::uint8_t final_byte);
  void select_graphic_rendition();
  void set_mode(bool on);
  void erase_cells(int row, int from, int to);  // columns [from, to)
  void line_feed();
  void place(int column, int row);
  int parameter(std::size_t i, int fallback) const;
  TermCell& cell(int column, int row) { return cells_[(row - 1) * columns_ + (column - 1)]; }
  const TermCell& cell(int column, int row) const {
    return cells_[(row - 1) * columns_ + (column - 1)];
  }
  TermCell blank() const { return {' ', -1, background_, false}; }

  int columns_;
  int rows_;
  Encoding encoding_;
  std::vector<TermCell> cells_;
  std::vector<TermCell> saved_main_;
  int column_ = 1;
  int row_ = 1;
  int saved_column_ = 1;
  int saved_row_ = 1;
  bool pending_wrap_ = false;
  int foreground_ = -1;
  int background_ = -1;
  bool blink_ = false;
  bool bold_ = false;
  bool autowrap_ = true;
  bool alternate_ = false;
  bool cursor_visible_ = true;
  bool in_update_ = false;
  bool scrolled_ = false;
  bool touched_outside_ = false;

  enum class State { kGround, kEscape, kSequence } state_ = State::kGround;
  std::string sequence_;      // parameter bytes of the control sequence being read
  std::string utf8_pending_;  // the bytes of a UTF-8 character begun but not ended
};

// The frame as it looks: a blank keeps only its background, and byte 0
// shows as a space.
Frame visible_form(const Frame& frame);

}  // namespace bbsdir::testing
