// Standard output into the screen model: teletype control bytes and the
// escape sequences the console interprets, as tables of bytes in -> effect.
#include "console/text_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "console/control_bytes.h"
#include "fixtures.h"

namespace bbsdir {
namespace {

using testing::text_at;
using testing::trimmed_row;

// `screen` is declared first so that it is built before `out`, which is initialised with it.
// Members are built in declaration order.
struct Console {
  Screen screen;
  TextStream out{screen};
};

// The expected cursor, column and row counting from 1, after `bytes` is written to a fresh
// console.
struct CursorCase {
  const char* name;
  std::string bytes;
  int column, row;
};

// Tab stops fall every 8 columns. From column 8 a tab goes to 9, and from 9 it goes to 17. From 75
// the next stop would be 81, past the 80 columns, so the cursor wraps to column 1 of the next row.
// A row beyond 25 drops the whole command, so the column is not applied either.
TEST(TextStream, CursorMovesAndControlBytes) {
  const CursorCase cases[] = {
      {"line feed returns the carriage", "abc\n", 1, 2},
      {"carriage return", "abc\r", 1, 1},
      {"backspace", "abc\b", 3, 1},
      {"tab from column 1", "\t", 9, 1},
      {"tab from column 9", "12345678\t", 17, 1},
      {"tab from column 8", "1234567\t", 9, 1},
      {"tab near the end wraps", "\x1b[1;75H\t", 1, 2},
      {"place", "\x1b[5;10H", 10, 5},
      {"place with f", "\x1b[7;3f", 3, 7},
      {"place defaults", "\x1b[5;10H\x1b[H", 1, 1},
      {"zero means one", "\x1b[5;10H\x1b[0;0H", 1, 1},
      {"row only", "\x1b[4H", 1, 4},
      {"row past 25 ignores the command", "\x1b[5;10H\x1b[26;3H", 10, 5},
      {"column clamped to 80", "\x1b[3;200H", 80, 3},
      {"up", "\x1b[10;10H\x1b[3A", 10, 7},
      {"up stops at the edge", "\x1b[10;10H\x1b[30A", 10, 1},
      {"down defaults to one", "\x1b[10;10H\x1b[B", 10, 11},
      {"down zero means one", "\x1b[10;10H\x1b[0B", 10, 11},
      {"down stops at the edge", "\x1b[10;10H\x1b[99B", 10, 25},
      {"right", "\x1b[10;10H\x1b[5C", 15, 10},
      {"right stops at the edge", "\x1b[10;10H\x1b[500C", 80, 10},
      {"left stops at the edge", "\x1b[10;10H\x1b[50D", 1, 10},
      {"save and restore", "\x1b[4;6H\x1b[s\x1b[20;30H\x1b[u", 6, 4},
      {"clear homes", "\x1b[9;9H\x1b[2J", 1, 1},
      {"unknown sequence consumed", "\x1b[6n\x1b[?25l\x1b[=1h", 1, 1},
  };
  // A fresh console for each case, so no cursor or colour carries from one case to the next.
  for (const CursorCase& c : cases) {
    Console console;
    console.out.write(c.bytes);
    EXPECT_EQ(console.screen.cursor_column(), c.column) << c.name;
    EXPECT_EQ(console.screen.cursor_row(), c.row) << c.name;
  }
}

// The expected attribute byte of the cell written after `sgr`.
struct ColourCase {
  const char* sgr;
  std::uint8_t attribute;
};

// Whatever decides whether a glyph can be written as it is asks
// acts_on: it must name exactly the bytes the screen and the stream act on.
TEST(TextStream, ActsOnExactlyTheControlBytesItNames) {
  // All 256 byte values are tried. A byte counts as shown when it lands as the glyph at (10, 5)
  // and moves the cursor to column 11.
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    const auto shown = [byte](const Screen& screen) {
      return screen.frame().at(10, 5).glyph == byte && screen.cursor_column() == 11 &&
             screen.cursor_row() == 5;
    };
    Screen screen;
    screen.move_to(10, 5);
    screen.write(std::string(1, static_cast<char>(byte)));
    // The screen and the stream are checked separately, each against its own `WrittenBy` entry of
    // `acts_on`.
    EXPECT_EQ(shown(screen), !acts_on(byte, WrittenBy::kScreen)) << "screen, byte " << value;
    Console console;
    console.screen.move_to(10, 5);
    const bool glyph = console.out.write_byte(byte);
    EXPECT_EQ(shown(console.screen), !acts_on(byte, WrittenBy::kTextStream))
        << "stream, byte " << value;
    // `write_byte`'s return value must agree with what the screen shows.
    EXPECT_EQ(glyph, shown(console.screen)) << "stream, byte " << value;
  }
}

// write_byte says which bytes became glyphs: after a lone ESC the next byte
// is written as any other, and a control byte breaks off a sequence and acts.
TEST(TextStream, WriteByteTellsGlyphs) {
  // `glyphs` has one character per input byte.
  const struct {
    const char* name;
    std::string bytes;
    std::string glyphs;  // g: a glyph, -: none
  } cases[] = {
      {"text and controls", "a\t\n\r\a\bz", "g-----g"},
      {"ESC then a letter", "\x1bx", "-g"},
      {"ESC then a carriage return", "\x1b\r", "--"},
      {"ESC ESC starts afresh", "\x1b\x1b[1m", "-----"},
      {"a bell breaks a sequence", "\x1b[1\ax", "----g"},
      {"a sequence", "\x1b[5;10Hx", "-------g"},
  };
  for (const auto& c : cases) {
    Console console;
    std::string glyphs;
    for (char byte : c.bytes)
      glyphs += console.out.write_byte(static_cast<std::uint8_t>(byte)) ? 'g' : '-';
    EXPECT_EQ(glyphs, c.glyphs) << c.name;
  }
}

// For example, "1;5;7" gives 0xF8: 7 makes 0x70, 1 adds 0x08 and 5 adds 0x80. "44;33" gives 0x16:
// background 1 in the high nibble, foreground 6 in the low one. A 0 in the middle of "1;31;0;32"
// drops what came before it, and the unsupported "38;2;9" leaves 0x07.
TEST(TextStream, SelectGraphicRendition) {
  const ColourCase cases[] = {
      {"\x1b[m", 0x07},        {"\x1b[0m", 0x07},         {"\x1b[1m", 0x0F},
      {"\x1b[4m", 0x01},       {"\x1b[1;4m", 0x09},       {"\x1b[5m", 0x87},
      {"\x1b[7m", 0x70},       {"\x1b[1;5;7m", 0xF8},     {"\x1b[8m", 0x00},
      {"\x1b[1;8m", 0x08},     {"\x1b[31m", 0x04},        {"\x1b[34m", 0x01},
      {"\x1b[33m", 0x06},      {"\x1b[36m", 0x03},        {"\x1b[41m", 0x47},
      {"\x1b[44;33m", 0x16},   {"\x1b[1;31;0;32m", 0x02}, {"\x1b[38;2;9m", 0x07},
      {"\x1b[1;37;44m", 0x1F}, {"\x1b[40;30m", 0x00},
  };
  // The `+ 1` in the message skips the ESC byte, so the failure message shows readable text.
  for (const ColourCase& c : cases) {
    Console console;
    console.out.write(std::string(c.sgr) + "x");
    EXPECT_EQ(console.screen.frame().at(1, 1), (Cell{'x', c.attribute})) << c.sgr + 1;
  }
}

// The sequences apply in order. 'a' gets 0x1F (bold, then blue background). For 'b', 7 gives 0x70
// and the bold still adds 0x08, making 0x78 with the blue gone. For 'c', 0 restores 0x07.
TEST(TextStream, SgrAppliesLeftToRightAcrossSequences) {
  Console console;
  console.out.write("\x1b[1m\x1b[44ma\x1b[7mb\x1b[0mc");
  EXPECT_EQ(console.screen.frame().at(1, 1).attribute, 0x1F);
  EXPECT_EQ(console.screen.frame().at(2, 1).attribute, 0x78);
  EXPECT_EQ(console.screen.frame().at(3, 1).attribute, 0x07);
}

// Until the stream sets colours, text takes the cell's 0x4E. Once an SGR has been written, that
// SGR's colour wins, here 0x02.
TEST(TextStream, PlainTextKeepsCellColoursUntilTextSetsColours) {
  Console console;
  console.screen.set_attribute(0x4E);
  console.screen.clear();
  console.out.write("ab");
  EXPECT_EQ(console.screen.frame().at(1, 1), (Cell{'a', 0x4E}));
  console.out.write("\x1b[32mc");
  EXPECT_EQ(console.screen.frame().at(3, 1), (Cell{'c', 0x02}));
  // A clear made by the program ends the stream's colours.
  console.screen.clear();
  console.out.write("d");
  EXPECT_EQ(console.screen.frame().at(1, 1), (Cell{'d', 0x4E}));
}

// `\x1b[K` erases from the cursor, at column 6, to the end of the row using the stream's 0x17.
// Column 4 keeps 0x07, and "yz" becomes blanks. `\x1b[0J` then erases from the cursor to the end
// of the screen in the same colour.
TEST(TextStream, ClearsUseTheStreamAttribute) {
  Console console;
  console.out.write("\x1b[5;5Hxyz\x1b[5;6H\x1b[44m\x1b[K");
  EXPECT_EQ(text_at(console.screen.frame(), 5, 5, 3), "x  ");
  EXPECT_EQ(console.screen.frame().at(80, 5).attribute, 0x17);
  EXPECT_EQ(console.screen.frame().at(4, 5).attribute, 0x07);
  console.out.write("\x1b[0J");
  EXPECT_EQ(trimmed_row(console.screen.frame(), 5), "");
  EXPECT_EQ(console.screen.frame().at(40, 20).attribute, 0x17);
}

// The 80th 'a' moves the cursor to row 2 at once, so the line feed that follows lands on row 3.
TEST(TextStream, WrapAndScroll) {
  Console console;
  console.out.write(std::string(80, 'a') + "\n" + "b");
  // The line wrapped at once, so the line feed leaves a blank row.
  EXPECT_EQ(trimmed_row(console.screen.frame(), 2), "");
  EXPECT_EQ(trimmed_row(console.screen.frame(), 3), "b");

  Console scrolled;
  scrolled.out.write("first\n");
  for (int i = 0; i < 24; ++i)
    scrolled.out.write("line " + std::to_string(i) + "\n");
  EXPECT_EQ(trimmed_row(scrolled.screen.frame(), 1), "line 0");
  EXPECT_EQ(trimmed_row(scrolled.screen.frame(), 24), "line 23");
  EXPECT_EQ(scrolled.screen.cursor_row(), 25);
}

// A row scrolled in takes the cell colour (0x30) when the stream has set none. With 45 set, it
// takes the stream's colour, 0x57: background 5 over the default foreground 7.
TEST(TextStream, ScrolledInRowTakesCellOrStreamColour) {
  Console plain;
  plain.screen.set_attribute(0x30);
  plain.screen.clear();
  plain.out.write("\x1b[25;1H\n");
  EXPECT_EQ(plain.screen.frame().at(1, 25).attribute, 0x30);

  Console coloured;
  coloured.out.write("\x1b[25;1H\x1b[45m\n");
  EXPECT_EQ(coloured.screen.frame().at(40, 25).attribute, 0x57);
}

// With wrap off, 'a' lands in column 79 and each later byte overwrites column 80, so 'd' is left
// there and the row stays 2. With wrap on, 'e' fills column 80 and 'f' wraps to column 1 of row 3.
TEST(TextStream, LineWrapOffOverwritesColumn80) {
  Console console;
  console.out.write("\x1b[=7l\x1b[2;79Habcd");
  EXPECT_EQ(text_at(console.screen.frame(), 79, 2, 2), "ad");
  EXPECT_EQ(console.screen.cursor_row(), 2);
  console.out.write("\x1b[=7h\x1b[2;80Hef");
  EXPECT_EQ(text_at(console.screen.frame(), 1, 3, 1), "f");
}

// An ESC not followed by '[' is dropped and its next byte printed, which leaves "]0;title" and 'x'
// as text while the bell acts. The second ESC of the pair starts the bold sequence, so 'Y', the
// tenth character, is 0x0F.
TEST(TextStream, EscapeWithoutBracketDropsTheEscape) {
  Console console;
  console.out.write("\x1b]0;title\a\x1bx\x1b\x1b[1mY");
  EXPECT_EQ(trimmed_row(console.screen.frame(), 1), "]0;titlexY");
  EXPECT_EQ(console.screen.frame().at(10, 1).attribute, 0x0F);
}

// Every test starts with a fresh console, but this one writes three times to the same console, so
// each step relies on where the one before left the cursor.
TEST(TextStream, BrokenOrOverlongSequencesLeaveNoTrace) {
  Console console;
  // A control byte abandons a sequence and is acted on as usual.
  console.out.write("\x1b[12\nA");
  EXPECT_EQ(trimmed_row(console.screen.frame(), 2), "A");
  // A very long parameter string is consumed up to its final byte.
  console.out.write("\x1b[" + std::string(5000, '9') + "HB");
  // The 5000 digits are consumed through the final 'H', and the command is dropped, so 'B' lands
  // right after 'A'.
  EXPECT_EQ(trimmed_row(console.screen.frame(), 2), "AB");
  // Huge numbers are clamped, never overflow.
  console.out.write("\x1b[99999999999999999999A");
  EXPECT_EQ(console.screen.cursor_row(), 1);
}

}  // namespace
}  // namespace bbsdir
