// The screen model's console operations: positioned writes, wrap, scroll,
// colours and cursor moves.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"

namespace bbsdir {
namespace {

using testing::text_at;
using testing::trimmed_row;

// The default attribute 7 is light grey on black; frame().at takes column, then row.
TEST(Screen, StartsBlankLightGreyWithCursorHome) {
  Screen screen;
  EXPECT_EQ(screen.attribute(), 7);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.frame().at(80, 25), (Cell{' ', 7}));
}

// The clear fills the screen with the attribute current at that moment, not with the default.
TEST(Screen, ClearUsesCurrentAttributeAndHomesCursor) {
  Screen screen;
  screen.move_to(10, 10);
  screen.set_attribute(0x1E);
  screen.clear();
  EXPECT_EQ(screen.frame().at(40, 12), (Cell{' ', 0x1E}));
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_row(), 1);
}

// Derived from the cases: the result is (before & 0x70) | (colour & 0x8F). For example, 0xCF with
// colour 0x00 gives 0x40, because the old blink bit goes and the background 4 stays.
TEST(Screen, SetForegroundKeepsBackgroundAndTakesBlinkFromColour) {
  struct Case {
    std::uint8_t before, colour, after;
  } cases[] = {
      {0x4F, 0x0E, 0x4E},  // red background kept
      {0xCF, 0x00, 0x40},  // blink cleared, background kept
      {0x07, 0x8A, 0x8A},  // blink taken from the colour
      {0x70, 0x7F, 0x7F},  // background bits of the colour ignored
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.set_attribute(c.before);
    screen.set_foreground(c.colour);
    EXPECT_EQ(screen.attribute(), c.after) << int(c.before) << " " << int(c.colour);
  }
}

// Columns 1 to 80 and rows 1 to 25 are accepted; any other position is ignored, not clamped.
TEST(Screen, MoveOutsideTheScreenLeavesTheCursor) {
  Screen screen;
  screen.move_to(5, 6);
  for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}}) {
    screen.move_to(column, row);
    EXPECT_EQ(screen.cursor_column(), 5);
    EXPECT_EQ(screen.cursor_row(), 6);
  }
  screen.move_to(80, 25);
  EXPECT_EQ(screen.cursor_column(), 80);
  EXPECT_EQ(screen.cursor_row(), 25);
}

// "b" lands in column 80 and the cursor wraps to row 4 at once, so a line feed after a full row
// moves down again and leaves row 6 blank.
TEST(Screen, WritingColumn80WrapsAtOnce) {
  Screen screen;
  screen.move_to(79, 3);
  screen.write("ab");
  EXPECT_EQ(text_at(screen.frame(), 79, 3, 2), "ab");
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_row(), 4);
  // An 80-character line followed by a line feed leaves a blank row.
  screen.move_to(1, 5);
  screen.write(std::string(80, 'x') + "\r\ny");
  EXPECT_EQ(trimmed_row(screen.frame(), 6), "");
  EXPECT_EQ(trimmed_row(screen.frame(), 7), "y");
}

// Writing in column 80 of row 25 wraps past the bottom: row 1 is lost, "z" moves up to row 24, and
// the new row 25 takes 0x1F.
TEST(Screen, PastRow25ScrollsWithNewRowInCurrentAttribute) {
  Screen screen;
  screen.move_to(1, 1);
  screen.write("top");
  screen.move_to(1, 2);
  screen.write("second");
  screen.set_attribute(0x1F);
  screen.move_to(80, 25);
  screen.write("z");
  EXPECT_EQ(trimmed_row(screen.frame(), 1), "second");
  EXPECT_EQ(text_at(screen.frame(), 80, 24, 1), "z");
  EXPECT_EQ(screen.frame().at(1, 25), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_column(), 1);
}

// Backspace moves back one column and "c" overwrites "b". BEL acts and leaves no glyph, while 0x01
// and ESC are drawn as ☺ and ←.
TEST(Screen, ControlBytesActAndOthersAreGlyphs) {
  Screen screen;
  screen.move_to(10, 10);
  screen.write("ab\bc\rd\ne\a\x01\x1b");
  EXPECT_EQ(text_at(screen.frame(), 10, 10, 2), "ac");
  EXPECT_EQ(text_at(screen.frame(), 1, 10, 1), "d");
  // A line feed moves down without returning the carriage.
  EXPECT_EQ(text_at(screen.frame(), 2, 11, 3), "e☺←");
  screen.move_to(1, 12);
  screen.write("\b");
  EXPECT_EQ(screen.cursor_column(), 1);
}

// Clearing from column 70 blanks columns 70 to 80 in the current attribute, leaving 69 '#' and the
// cursor where it was.
TEST(Screen, ClearToEndOfRowKeepsCursor) {
  Screen screen;
  screen.move_to(1, 4);
  screen.write(std::string(80, '#'));
  screen.set_attribute(0x20);
  screen.move_to(70, 4);
  screen.clear_to_end_of_row();
  EXPECT_EQ(trimmed_row(screen.frame(), 4), std::string(69, '#'));
  EXPECT_EQ(screen.frame().at(80, 4), (Cell{' ', 0x20}));
  EXPECT_EQ(screen.cursor_column(), 70);
}

}  // namespace
}  // namespace bbsdir
