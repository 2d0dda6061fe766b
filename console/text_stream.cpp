/*
 * Interprets bytes written to the standard streams as a teletype with ANSI escape sequences,
 * driving the shared Screen. write_byte runs a three-state machine: plain text, just after ESC,
 * and inside an ESC [ sequence whose parameter bytes gather in parameters_ until a final byte runs
 * the sequence. A glyph's colour comes from the screen's StreamColours: the cell's own attribute
 * until an SGR sequence sets one. The saved cursor and the wrap mode are members of each
 * TextStream, while the colour state belongs to the screen they share.
 */
#include "console/text_stream.h"

#include <algorithm>

#include "console/attribute.h"
#include "console/control_bytes.h"

namespace bbsdir {

namespace {
// A longer parameter string cannot be a sequence any console understood; it
// is consumed up to its final byte without being stored.
constexpr std::size_t kMaxParameterBytes = 32;
// Values stop at 9999, so a long run of digits cannot overflow an int.
constexpr int kMaxParameter = 9999;

// Bytes 0x40-0x7E end a sequence; bytes 0x20-0x3F are gathered as its parameters.
bool is_final_byte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool is_parameter_byte(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
}  // namespace

void TextStream::write(std::string_view text) {
  for (char c : text)
    write_byte(static_cast<std::uint8_t>(c));
}

// Returns true only when a glyph was stored; escape, sequence and control bytes return false.
bool TextStream::write_byte(std::uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEscape) {
        state_ = State::kEscape;
        return false;
      }
      return write_text_byte(byte);
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kControlSequence;
        parameters_.clear();
        return false;
      }
      // An ESC not followed by '[' is dropped and the byte is handled again as text: ESC then 'A'
      // writes 'A'.
      state_ = State::kText;
      return write_byte(byte);
    case State::kControlSequence:
      return collect_sequence_byte(byte);
  }
  return false;
}

bool TextStream::write_text_byte(std::uint8_t byte) {
  switch (byte) {
    case kBell:
      screen_.ring_bell();
      return false;
    case kBackspace:
      screen_.backspace();
      return false;
    case kTab:
      tab();
      return false;
    case kLineFeed:
      new_line();
      return false;
    case kCarriageReturn:
      screen_.carriage_return();
      return false;
    default:
      write_glyph(byte);
      return true;
  }
}

// Until text sets colours, a row scrolled in takes the attribute of the cell under the cursor.
std::uint8_t TextStream::scroll_attribute() const {
  const StreamColours& colours = screen_.stream_colours();
  return colours.set_by_text ? colours.attribute : screen_.cell_under_cursor().attribute;
}

void TextStream::write_glyph(std::uint8_t glyph) {
  const StreamColours& colours = screen_.stream_colours();
  const std::uint8_t attribute =
      colours.set_by_text ? colours.attribute : screen_.cell_under_cursor().attribute;
  // Taken before put_glyph, because with wrap off a glyph in column 79 and one in column 80 both
  // leave the cursor in column 80.
  const bool at_last_column = screen_.cursor_column() == kColumns;
  screen_.put_glyph(glyph, attribute, /*wrap=*/false);
  // With wrap off (ESC [=7l), the cursor stays in column 80 and later glyphs overwrite that cell.
  if (at_last_column && wrap_) {
    screen_.carriage_return();
    screen_.line_feed(scroll_attribute());
  }
}

void TextStream::new_line() {
  screen_.carriage_return();
  screen_.line_feed(scroll_attribute());
}

void TextStream::tab() {
  // Stops are every 8 columns from column 1: column 1 goes to 9, column 12 to 17, and columns
  // 73-80 would go to 81, past the edge.
  const int next_stop = (screen_.cursor_column() - 1) / 8 * 8 + 9;
  if (next_stop <= kColumns) {
    screen_.place_cursor(next_stop, screen_.cursor_row());
  } else if (wrap_) {
    new_line();
  }
}

bool TextStream::collect_sequence_byte(std::uint8_t byte) {
  if (is_final_byte(byte)) {
    state_ = State::kText;
    // Gathering stops once 33 bytes are held, so a sequence with more than 32 parameter bytes ends
    // at its final byte without running.
    if (parameters_.size() <= kMaxParameterBytes) run_sequence(byte);
    return false;
  }
  if (is_parameter_byte(byte)) {
    if (parameters_.size() <= kMaxParameterBytes) parameters_.push_back(static_cast<char>(byte));
    return false;
  }
  // A control byte or a byte above 0x7E cannot belong to a sequence: the
  // sequence is abandoned and the byte is written as ordinary output.
  state_ = State::kText;
  return write_byte(byte);
}

// Fields are split by ';': with "5;12", index 1 gives 12 and index 2 gives when_absent, and so
// does a field without leading digits, as in ";7" at index 0.
int TextStream::parameter(std::size_t index, int when_absent) const {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = parameters_.find(';', start);
    if (start == std::string::npos) return when_absent;
    ++start;
  }
  const std::size_t end = std::min(parameters_.find(';', start), parameters_.size());
  int value = 0;
  bool any_digit = false;
  for (std::size_t i = start; i < end; ++i) {
    const char c = parameters_[i];
    // Reading stops at the first non-digit, so "3x" gives 3.
    if (c < '0' || c > '9') break;
    any_digit = true;
    value = std::min(value * 10 + (c - '0'), kMaxParameter);
  }
  return any_digit ? value : when_absent;
}

void TextStream::run_sequence(std::uint8_t final_byte) {
  // A leading '=' or '?' marks a private mode; only its set (h) and reset (l) are acted on.
  const bool private_mode =
      !parameters_.empty() && (parameters_.front() == '=' || parameters_.front() == '?');
  if (private_mode) {
    if (final_byte == 'h' || final_byte == 'l') set_mode(final_byte == 'h');
    return;
  }
  StreamColours& colours = screen_.stream_colours();
  switch (final_byte) {
    case 'm':
      select_graphic_rendition();
      return;
    case 'H':
    case 'f':
      set_cursor_place();
      return;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      move_relative(final_byte);
      return;
    case 'J':
      // The whole screen is blanked in the stream attribute whatever the parameter, and the cursor
      // homes; since this is fill and not clear, the stream colour state stays.
      screen_.fill(colours.attribute);
      return;
    case 'K':
      // Blanks from the cursor to the row's end whatever the parameter.
      screen_.fill_to_end_of_row(colours.attribute);
      return;
    case 's':
      saved_column_ = screen_.cursor_column();
      saved_row_ = screen_.cursor_row();
      return;
    case 'u':
      screen_.place_cursor(saved_column_, saved_row_);
      return;
    default:
      return;  // consumed without effect
  }
}

void TextStream::set_mode(bool on) {
  // Only exactly "=7" changes wrapping; "?7" or "=7;1" do nothing. The mode check before this call
  // has ensured parameters_ is not empty.
  if (parameters_.substr(1) == "7" && parameters_.front() == '=') wrap_ = on;
}

void TextStream::select_graphic_rendition() {
  StreamColours& colours = screen_.stream_colours();
  std::uint8_t a = colours.attribute;
  // One code more than there are semicolons: an empty parameter string gives one code, read as 0,
  // which resets.
  const std::size_t count = 1 + std::count(parameters_.begin(), parameters_.end(), ';');
  for (std::size_t index = 0; index < count; ++index) {
    const int code = parameter(index, 0);
    if (code == 0) {
      a = kDefaultAttribute;
    } else if (code == 1) {
      a |= 0x08;
    } else if (code == 4) {
      // Underline keeps the bright bit and sets the foreground to colour 1: 0x07 becomes 0x01.
      a = static_cast<std::uint8_t>((a & 0xF8) | 0x01);
    } else if (code == 5) {
      a |= 0x80;
    } else if (code == 7) {
      // Reverse keeps bright and blink and makes grey on black into black on grey: 0x07 becomes
      // 0x70.
      a = static_cast<std::uint8_t>((a & 0x88) | 0x70);
    } else if (code == 8) {
      // Concealed keeps only the bright and blink bits, so foreground and background are both
      // black.
      a &= 0x88;
    } else if (code >= 30 && code <= 37) {
      // ANSI numbers go through the colour table: 31 is ANSI 1, PC 4 (red), so 0x0F becomes 0x08 |
      // 4 = 0x0C. Codes not listed are skipped.
      a = static_cast<std::uint8_t>((a & 0xF8) | pc_colour(code - 30));
    } else if (code >= 40 && code <= 47) {
      a = static_cast<std::uint8_t>((a & 0x8F) | (pc_colour(code - 40) << 4));
    }
  }
  colours.attribute = a;
  // Any SGR, a reset included, moves stream output from cell attributes to this one.
  colours.set_by_text = true;
}

void TextStream::set_cursor_place() {
  int row = parameter(0, 1);
  int column = parameter(1, 1);
  // A zero counts as 1. A row past 25 drops the whole move, while a column past 80 is clamped: ESC
  // [5;99H goes to column 80 of row 5.
  if (row == 0) row = 1;
  if (column == 0) column = 1;
  if (row > kRows) return;
  screen_.place_cursor(std::min(column, kColumns), row);
}

void TextStream::move_relative(std::uint8_t direction) {
  // An absent or zero count moves one place; moves stop at the screen's edges and never scroll.
  int count = parameter(0, 1);
  if (count == 0) count = 1;
  int column = screen_.cursor_column();
  int row = screen_.cursor_row();
  switch (direction) {
    case 'A':
      row = std::max(1, row - count);
      break;
    case 'B':
      row = std::min(kRows, row + count);
      break;
    case 'C':
      column = std::min(kColumns, column + count);
      break;
    // Any other direction reaching here is 'D', a move left.
    default:
      column = std::max(1, column - count);
  }
  screen_.place_cursor(column, row);
}

}  // namespace bbsdir
