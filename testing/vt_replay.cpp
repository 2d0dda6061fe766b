/*
 * Replays terminal output bytes into a grid of cells, so tests can compare it with PC frames. feed
 * hands each byte to byte(), which runs a three-state parser. In the ground state a byte becomes a
 * glyph or a control, after UTF-8 or CP437 decoding. ESC moves to the escape state, and ESC [
 * gathers parameter bytes in sequence_ until a final byte dispatches control_sequence. The
 * handlers share the cursor, pen, modes and saved main screen; frame() and row_text() read the
 * grid back, and every byte or sequence outside the handled set throws the error built by
 * unknown().
 */
#include "testing/vt_replay.h"

#include <algorithm>
#include <stdexcept>

#include "console/cp437.h"
#include "console/utf8.h"
#include "terminal/pen.h"

namespace bbsdir::testing {

namespace {

// PC colour of an ANSI colour number (red and blue trade places). Written
// out here rather than taken from the renderer, so a fault there shows.
int pc_colour(int ansi) {
  // Indexed by an ANSI colour 0-7; callers pass only p-30, p-40 or p-90 with p inside those SGR
  // ranges, so the index stays within the table.
  static constexpr int kTable[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTable[ansi];
}

// Builds the error rather than throwing it, so each caller writes throw; e.g. unknown("escape",
// "c") gives the message: vt replay: unknown escape 'c'.
std::runtime_error unknown(std::string_view what, std::string_view detail) {
  return std::runtime_error("vt replay: unknown " + std::string(what) + " '" + std::string(detail) +
                            "'");
}

}  // namespace

// cells_ holds columns * rows cells in row-major order, each starting as a space in default
// colours; the cursor starts at column 1, row 1.
VtReplay::VtReplay(int columns, int rows, Encoding encoding)
    : columns_(columns), rows_(rows), encoding_(encoding), cells_(columns * rows) {}

// The control bytes an ANSI-BBS client draws as their PC glyphs. It acts on
// NUL, BEL, BS, HT, LF, VT, FF, CR, SO, SI, CAN and ESC, and XON, XOFF, ENQ
// and SUB may be taken by the line; those stay controls here, so one sent
// where a glyph belongs fails the test.
bool VtReplay::draws_control_as_glyph(std::uint8_t b) {
  // One bit per control byte below 0x20 that the client acts on or the line may take; ESC (0x1B)
  // is bit 27, so a 32-bit mask holds them all.
  constexpr std::uint32_t kActedOn = 1u << 0x00 | 1u << 0x05 | 1u << 0x07 | 1u << 0x08 |
                                     1u << 0x09 | 1u << 0x0A | 1u << 0x0B | 1u << 0x0C |
                                     1u << 0x0D | 1u << 0x0E | 1u << 0x0F | 1u << 0x11 |
                                     1u << 0x13 | 1u << 0x18 | 1u << 0x1A | 1u << 0x1B;
  // Testing b < 0x20 first keeps the shift in range. Only bytes whose bit is clear draw: 0x01 has
  // no bit, so it becomes a glyph, while 0x0D is set and stays a control.
  return b < 0x20 && (kActedOn & (1u << b)) == 0;
}

// Each byte is handled on its own and the parser state persists, so a sequence or UTF-8 character
// split across two feed calls completes on the second.
void VtReplay::feed(std::string_view bytes) {
  for (char c : bytes)
    byte(static_cast<std::uint8_t>(c));
}

void VtReplay::byte(std::uint8_t b) {
  // The escape and sequence states take every byte before any decoding, so no byte inside ESC [
  // ... ever becomes a glyph.
  if (state_ == State::kEscape) return escape(b);
  if (state_ == State::kSequence) {
    // 0x40-0x7E is the final-byte range. The state returns to ground before control_sequence runs,
    // so a handler that throws leaves the parser in ground.
    if (b >= 0x40 && b <= 0x7E) {
      state_ = State::kGround;
      control_sequence(b);
    } else {
      sequence_.push_back(static_cast<char>(b));
    }
    return;
  }
  // Decoding starts fresh only when no UTF-8 character is half read; otherwise every byte,
  // controls included, goes to the pending buffer.
  if (utf8_pending_.empty()) {
    if (encoding_ == Encoding::kCp437) {
      // In CP437 mode each byte from 0x80 up, and each control drawn as a glyph, maps through
      // cp437_to_unicode, so the grid holds code points in both encodings.
      if (draws_control_as_glyph(b) || b >= 0x80) return glyph(cp437_to_unicode(b));
      if (b < 0x20 || b == 0x7F) return control(b);
      return glyph(b);
    }
    // In UTF-8 mode an ASCII byte is its own code point; a byte of 0x80 or above falls through to
    // the multi-byte path below.
    if (b < 0x20 || b == 0x7F) return control(b);
    if (b < 0x80) return glyph(b);
  }
  utf8_pending_.push_back(static_cast<char>(b));
  const Utf8Decode decoded = decode_utf8(utf8_pending_);
  // An incomplete character waits for more bytes; e.g. 0xC3 alone stays pending until 0xA9
  // completes U+00E9.
  if (decoded.status == Utf8Decode::Status::kIncomplete) return;
  if (decoded.status == Utf8Decode::Status::kInvalid)
    throw unknown("UTF-8", "broken sequence " + std::to_string(b));
  // The buffer is cleared only after a complete character; an invalid one throws first, so its
  // bytes are still pending.
  utf8_pending_.clear();
  glyph(decoded.code_point);
}

void VtReplay::control(std::uint8_t b) {
  switch (b) {
    case 0x1B:
      state_ = State::kEscape;
      return;
    case '\r':
      // place also clears a pending wrap, so CR followed by LF after a full line does not wrap
      // twice.
      place(1, row_);
      return;
    case '\n':
      line_feed();
      return;
    case '\b':
      // Backspace stops at column 1 and never moves up a row.
      place(std::max(1, column_ - 1), row_);
      return;
    // CAN and BEL are accepted and change nothing: no cell, no cursor, no state.
    case 0x18:  // cancel: nothing in progress here
    case 0x07:
      return;
    default:
      // Every other control throws, including XON, XOFF, ENQ and SUB, which draws_control_as_glyph
      // keeps as controls in CP437 mode.
      throw unknown("control byte", std::to_string(b));
  }
}

void VtReplay::glyph(char32_t code_point) {
  // A glyph written in the last column only arms pending_wrap_. The move to column 1 of the next
  // row happens here, when the following glyph arrives, so a line of exactly columns_ glyphs
  // neither wraps nor scrolls by itself.
  if (pending_wrap_) {
    pending_wrap_ = false;
    column_ = 1;
    line_feed();
  }
  // kColumns and kRows are the PC frame size, not this grid's; only a grid larger than that can
  // record a glyph beyond them.
  if (column_ > kColumns || row_ > kRows) touched_outside_ = true;
  // Bold adds 8, the bright half; a default foreground under bold becomes 15 (7 | 8). Without
  // bold, -1 stays the default.
  const int foreground = bold_ ? (foreground_ < 0 ? 7 : foreground_) | 8 : foreground_;
  cell(column_, row_) = {code_point, foreground, background_, blink_};
  // In the last column the cursor stays put; with autowrap off, each later glyph overwrites that
  // same cell.
  if (column_ < columns_) {
    ++column_;
  } else if (autowrap_) {
    pending_wrap_ = true;
  }
}

void VtReplay::escape(std::uint8_t b) {
  // The state returns to ground first, so only ESC [ leads into a sequence. ESC M moves up a row,
  // and at row 1 it throws rather than scroll.
  state_ = State::kGround;
  if (b == '[') {
    state_ = State::kSequence;
    sequence_.clear();
  } else if (b == 'M') {
    if (row_ == 1) throw unknown("reverse index", "at the top row");
    place(column_, row_ - 1);
  } else {
    throw unknown("escape", std::string(1, static_cast<char>(b)));
  }
}

// Returns the i-th semicolon-separated number after an optional leading '?', or fallback for a
// missing or empty field. For "5;;7", i 0 gives 5, i 1 gives fallback, i 2 gives 7 and i 3 gives
// fallback. A field std::stoi cannot read throws std::invalid_argument.
int VtReplay::parameter(std::size_t i, int fallback) const {
  std::string_view rest = sequence_;
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  for (std::size_t k = 0; k < i; ++k) {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) return fallback;
    rest.remove_prefix(semicolon + 1);
  }
  rest = rest.substr(0, rest.find(';'));
  if (rest.empty()) return fallback;
  return std::stoi(std::string(rest));
}

void VtReplay::control_sequence(std::uint8_t final_byte) {
  // Most sequences take a count that defaults to 1; the cases that need another default ask
  // parameter again.
  const int n = parameter(0, 1);
  switch (final_byte) {
    case 'H':
    case 'f':
      // CUP lists row then column, so parameter 0 is the row. Only the far edge clamps: ESC[30;90H
      // on 80 x 25 lands at column 80, row 25.
      return place(std::min(parameter(1, 1), columns_), std::min(n, rows_));
    case 'A':
      // Relative moves clamp at both ends; ESC[99A from row 3 stops at row 1.
      return place(column_, std::max(1, row_ - n));
    case 'B':
      return place(column_, std::min(rows_, row_ + n));
    case 'C':
      return place(std::min(columns_, column_ + n), row_);
    case 'D':
      return place(std::max(1, column_ - n), row_);
    case 'G':
      return place(std::min(columns_, n), row_);
    case 'd':
      return place(column_, std::min(rows_, n));
    case 'X':
      pending_wrap_ = false;
      // ECH blanks n cells from the cursor without moving it. The end is capped at columns_ + 1
      // because erase_cells takes a half-open range.
      return erase_cells(row_, column_, std::min(columns_ + 1, column_ + n));
    case 'K':
      // Only EL 0, cursor to line end, is accepted (an empty parameter reads as 0); ESC[1K and
      // ESC[2K throw.
      if (parameter(0, 0) != 0) throw unknown("line erase", sequence_);
      pending_wrap_ = false;
      return erase_cells(row_, column_, columns_ + 1);
    case 'J':
      // Only ED 2, the whole screen, is accepted, and the cursor stays where it was.
      if (parameter(0, 0) != 2) throw unknown("screen erase", sequence_);
      for (int row = 1; row <= rows_; ++row)
        erase_cells(row, 1, columns_ + 1);
      return;
    case 'm':
      return select_graphic_rendition();
    case 'h':
    case 'l':
      return set_mode(final_byte == 'h');
    default:
      throw unknown("control sequence", sequence_ + static_cast<char>(final_byte));
  }
}

void VtReplay::select_graphic_rendition() {
  // Walks parameters until one reads -1. The first defaults to 0, so a bare ESC[m resets; later
  // missing ones end the loop. ESC[;1m therefore resets, then sets bold.
  for (std::size_t i = 0;; ++i) {
    const int p = parameter(i, i == 0 ? 0 : -1);
    if (p < 0) return;
    if (p == 0) {
      foreground_ = background_ = -1;
      blink_ = bold_ = false;
    } else if (p == 1 || p == 22) {
      bold_ = p == 1;  // ANSI-BBS: bold is the bright half of the colours
    } else if (p == 5 || p == 25) {
      blink_ = p == 5;
    } else if (p >= 30 && p <= 37) {
      foreground_ = pc_colour(p - 30);
    } else if (p >= 90 && p <= 97) {
      // 90-97 are already bright, so they add 8 to the foreground whether or not bold is set.
      foreground_ = 8 + pc_colour(p - 90);
    } else if (p >= 40 && p <= 47) {
      background_ = pc_colour(p - 40);
    } else if (p == 39) {
      foreground_ = -1;
    } else if (p == 49) {
      background_ = -1;
    } else {
      throw unknown("SGR parameter", std::to_string(p));
    }
  }
}

void VtReplay::set_mode(bool on) {
  // Only private modes, written after '?', are known, so ESC[4h throws. Mode 7 is autowrap, 25
  // cursor visibility, 2026 the update bracket and 1049 the alternate screen.
  if (sequence_.empty() || sequence_.front() != '?') throw unknown("mode", sequence_);
  switch (parameter(0, 0)) {
    case 7:
      autowrap_ = on;
      return;
    case 25:
      cursor_visible_ = on;
      return;
    case 2026:
      in_update_ = on;
      return;
    case 1049:
      // Repeating the current 1049 state does nothing, so a second enter cannot overwrite the
      // saved main screen with the alternate one.
      if (on == alternate_) return;
      alternate_ = on;
      if (on) {
        saved_column_ = column_;
        saved_row_ = row_;
        // Entering saves the main screen and the cursor, then fills the grid with blank(), which
        // carries the current background. Leaving restores both.
        saved_main_ = cells_;
        std::fill(cells_.begin(), cells_.end(), blank());
      } else {
        cells_ = saved_main_;
        place(saved_column_, saved_row_);
      }
      return;
    default:
      throw unknown("private mode", sequence_);
  }
}

void VtReplay::erase_cells(int row, int from, int to) {
  // blank() keeps the current background, so an erase in a set colour paints it. Only such an
  // erase beyond row 25 or column 80 sets the flag: to = 81 ends at column 80 and does not count.
  const bool coloured = background_ >= 0;
  if (coloured && (row > kRows || to > kColumns + 1)) touched_outside_ = true;
  for (int c = from; c < to; ++c)
    cell(c, row) = blank();
}

// Any line feed clears a pending wrap. At the bottom row it scrolls instead: the cells shift up by
// columns_, the freed last row takes blank(), and the cursor stays on row rows_. scrolled_ stays
// true once set.
void VtReplay::line_feed() {
  pending_wrap_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  scrolled_ = true;
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), blank());
}

void VtReplay::place(int column, int row) {
  // Every placement clears a pending wrap, so the next glyph lands at the new spot instead of
  // wrapping first.
  pending_wrap_ = false;
  column_ = column;
  row_ = row;
}

// Reads only the top-left kColumns x kRows cells, mapping default colours to foreground 7 and
// background 0, packed as foreground | background << 4 | 0x80 for blink. Foreground 12 on
// background 1 gives 0x1C. A code point with no CP437 byte throws. The cursor is copied unchanged.
Frame VtReplay::frame() const {
  Frame frame;
  for (int row = 1; row <= std::min(rows_, kRows); ++row) {
    for (int column = 1; column <= std::min(columns_, kColumns); ++column) {
      const TermCell& t = cell(column, row);
      const auto byte = unicode_to_cp437(t.code_point);
      if (!byte) throw unknown("code point on screen", std::to_string(t.code_point));
      const int foreground = t.foreground < 0 ? 7 : t.foreground;
      const int background = t.background < 0 ? 0 : t.background;
      frame.at(column, row) = {
          *byte, static_cast<std::uint8_t>(foreground | (background << 4) | (t.blink ? 0x80 : 0))};
    }
  }
  frame.cursor_column = column_;
  frame.cursor_row = row_;
  return frame;
}

// Encodes every cell of the row as UTF-8, then trims only trailing ' ' bytes, so other blank
// glyphs stay.
std::string VtReplay::row_text(int row) const {
  std::string out;
  for (int column = 1; column <= columns_; ++column)
    append_utf8(out, cell(column, row).code_point);
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

Frame visible_form(const Frame& frame) {
  Frame out = frame;
  for (Cell& cell : out.cells) {
    // A blank cell keeps only its background bits (0x70), dropping foreground and blink, so blanks
    // that differ only in those compare equal.
    if (is_blank_glyph(cell.glyph)) cell = {' ', static_cast<std::uint8_t>(cell.attribute & 0x70)};
  }
  return out;
}

}  // namespace bbsdir::testing
