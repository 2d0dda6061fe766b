// The PC console layer: the 80 x 25 screen model, the interpreter of what the
// program writes to its standard streams, CP437, the PC attribute, UTF-8, the
// .BIN dump and the one interface front ends implement. Pure code: it reads
// no file, touches no terminal and includes no other layer of the project.
//
// The PC colour text screen: 80 x 25 cells of a CP437 byte and an attribute
// byte, a cursor and a current attribute. Everything the program shows lands
// here first; front ends only present it.
//
// Invariants: the cursor always lies on the screen (columns 1-80, rows 1-25);
// writing a glyph in column 80 moves the cursor at once to column 1 of the
// next row, and moving past row 25 scrolls the screen up one row.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bbsdir {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::uint8_t kDefaultAttribute = 7;  // light grey on black

struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = kDefaultAttribute;
  bool operator==(const Cell&) const = default;
};

// What a front end presents: the cells and where the cursor stands.
struct Frame {
  std::array<Cell, kColumns * kRows> cells{};
  int cursor_column = 1;
  int cursor_row = 1;

  Cell& at(int column, int row) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int column, int row) const { return cells[(row - 1) * kColumns + (column - 1)]; }
  bool operator==(const Frame&) const = default;
};

// Colour state of text written through the standard streams. Until the text
// sets colours itself, written glyphs keep each cell's attribute (a plain
// teletype); after an SGR sequence they take `attribute`. A screen clear made
// by the program ends that state.
struct StreamColours {
  std::uint8_t attribute = kDefaultAttribute;
  bool set_by_text = false;
};

class Screen {
 public:
  const Frame& frame() const { return frame_; }
  std::uint8_t attribute() const { return attribute_; }
  int cursor_column() const { return frame_.cursor_column; }
  int cursor_row() const { return frame_.cursor_row; }

  // Console operations used by the program.
  void clear();
  void set_attribute(std::uint8_t attribute) { attribute_ = attribute; }
  // Keeps the background bits 4-6; takes bits 0-3 and the blink bit 7 from `colour`.
  void set_foreground(std::uint8_t colour);
  // A place outside the screen leaves the cursor where it is.
  void move_to(int column, int row);
  // Bell, backspace, carriage return and line feed act; every other byte is
  // a glyph (console/control_bytes.h).
  void write(std::string_view text);
  // The PC's bell: it rings and leaves the cursor and the cells alone.
  void ring_bell() { ++bells_; }
  // How often the bell has rung since the screen was made.
  std::uint64_t bells() const { return bells_; }
  void clear_to_end_of_row();

  // Teletype primitives shared with the standard-stream interpreter.
  StreamColours& stream_colours() { return stream_colours_; }
  const StreamColours& stream_colours() const { return stream_colours_; }
  // Stores a glyph at the cursor and advances. With `wrap` off, a glyph
  // written in column 80 leaves the cursor there.
  void put_glyph(std::uint8_t glyph, std::uint8_t attribute, bool wrap = true);
  // Moves down one row, scrolling with a new bottom row blank in `attribute`.
  void line_feed(std::uint8_t new_row_attribute);
  void carriage_return() { frame_.cursor_column = 1; }
  void backspace();
  // Blanks the whole screen in `attribute` and homes the cursor, without
  // touching the stream colour state.
  void fill(std::uint8_t attribute);
  // Blanks from the cursor to the end of its row in `attribute`.
  void fill_to_end_of_row(std::uint8_t attribute);
  void place_cursor(int column, int row);  // caller guarantees the place is on screen
  const Cell& cell_under_cursor() const {
    return frame_.at(frame_.cursor_column, frame_.cursor_row);
  }

 private:
  void scroll_up(std::uint8_t new_row_attribute);

  Frame frame_;
  std::uint8_t attribute_ = kDefaultAttribute;
  StreamColours stream_colours_;
  std::uint64_t bells_ = 0;
};

}  // namespace bbsdir
