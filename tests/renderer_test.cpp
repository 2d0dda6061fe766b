// The renderer is checked by replay: its bytes go through a small terminal
// (vt_replay) and what that terminal shows must look like the frame, with the
// cursor in its place, for hand-picked changes and for random ones. Byte
// counts keep the common updates small.
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "console/cp437.h"
#include "testing/vt_replay.h"

namespace bbsdir {
namespace {

using testing::visible_form;
using testing::VtReplay;

void put_text(Frame& frame, int column, int row, std::string_view text, std::uint8_t attribute) {
  for (char c : text)
    frame.at(column++, row) = {static_cast<std::uint8_t>(c), attribute};
}

void fill(Frame& frame, std::uint8_t attribute) {
  for (Cell& cell : frame.cells)
    cell = {' ', attribute};
}

// A screen like the directory menu: a header, two columns of 12 names, a
// marker "-->" before slot `slot` and the cursor parked at the bottom.
Frame menu_frame(int slot, int first_board = 0) {
  Frame frame;
  fill(frame, 0x07);
  put_text(frame, 20, 1, "Directory of boards - page 1", 0x0F);
  for (int i = 0; i < 24; ++i) {
    const int column = i < 12 ? 5 : 45;
    const int row = 4 + (i % 12);
    put_text(frame, column, row, "Board " + std::to_string(first_board + i), 0x0B);
  }
  put_text(frame, (slot < 12 ? 1 : 41), 4 + (slot % 12), "-->", 0x0E);
  put_text(frame, 12, 24, "Press S to select categories, or ESC to exit the program.", 0x0A);
  frame.cursor_column = 1;
  frame.cursor_row = 25;
  return frame;
}

// Replays the full drawing of `before` and then the update to `after`,
// checking that the terminal shows `after` and never scrolled.
std::string expect_update_replays(const Frame& before, const Frame& after) {
  VtReplay terminal;
  Pen pen;
  terminal.feed(render_frame(nullptr, before, pen));
  EXPECT_EQ(visible_form(terminal.frame()), visible_form(before));
  const std::string update = render_frame(&before, after, pen);
  terminal.feed(update);
  EXPECT_EQ(visible_form(terminal.frame()), visible_form(after));
  EXPECT_FALSE(terminal.scrolled());
  EXPECT_FALSE(terminal.in_update());
  return update;
}

struct UpdateCase {
  const char* name;
  std::function<void(Frame&)> change;
};

void PrintTo(const UpdateCase& c, std::ostream* out) {
  *out << c.name;
}

class RendererUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(RendererUpdate, ReplaysToTheNewFrame) {
  Frame before = menu_frame(3);
  Frame after = before;
  GetParam().change(after);
  expect_update_replays(before, after);
  // Autowrap on or off, a glyph in the very last cell must not scroll.
  VtReplay wrapping;
  wrapping.feed(render_frame(nullptr, after));
  EXPECT_EQ(visible_form(wrapping.frame()), visible_form(after));
  EXPECT_FALSE(wrapping.scrolled());
}

const UpdateCase kUpdates[] = {
    {"NothingChanges", [](Frame&) {}},
    {"CursorOnly",
     [](Frame& f) {
       f.cursor_column = 70;
       f.cursor_row = 2;
     }},
    {"OneGlyph",
     [](Frame& f) {
       f.at(40, 12) = {'X', 0x1E};
     }},
    {"LastCellOfScreen",
     [](Frame& f) {
       f.at(80, 25) = {'Z', 0x4F};
       f.at(79, 25) = {'Y', 0x4F};
     }},
    {"LastColumnOfEveryRow",
     [](Frame& f) {
       for (int row = 1; row <= kRows; ++row)
         f.at(80, row) = {'|', 0x0C};
     }},
    {"CursorInLastCell",
     [](Frame& f) {
       f.at(80, 25) = {'#', 0x07};
       f.cursor_column = 80;
       f.cursor_row = 25;
     }},
    {"ControlRangeGlyphsAndZero",
     [](Frame& f) {
       for (int b = 0; b < 0x20; ++b)
         f.at(10 + b, 20) = {static_cast<std::uint8_t>(b), 0x07};
       f.at(50, 20) = {0x7F, 0x07};
       f.at(51, 20) = {0xFF, 0x07};
     }},
    {"HighBytes",
     [](Frame& f) {
       for (int b = 0x80; b < 0xD0; ++b)
         f.at(b - 0x7F, 18) = {static_cast<std::uint8_t>(b), 0x07};
     }},
    {"EveryColourPair",
     [](Frame& f) {
       for (int a = 0; a < 256; ++a) {
         f.at(1 + a % 80, 1 + a / 80) = {'A', static_cast<std::uint8_t>(a)};
       }
     }},
    {"BlinkOnAndOff",
     [](Frame& f) {
       put_text(f, 5, 17, "blink", 0xCF);
       put_text(f, 10, 17, "still", 0x4F);
     }},
    {"BackgroundOfBlanksOnly",
     [](Frame& f) {
       for (int c = 1; c <= kColumns; ++c)
         f.at(c, 2) = {' ', 0x17};
     }},
    {"ForegroundOfBlanksIsInvisible",
     [](Frame& f) {
       for (int c = 1; c <= kColumns; ++c)
         f.at(c, 2).attribute = 0x0F;
     }},
    {"RowCleared",
     [](Frame& f) {
       for (int c = 1; c <= kColumns; ++c)
         f.at(c, 24) = {' ', 0x07};
     }},
    {"LongBlankRunInMiddle",
     [](Frame& f) {
       for (int c = 45; c <= 60; ++c)
         f.at(c, 5) = {' ', 0x07};
       f.at(61, 5) = {'!', 0x07};
     }},
    {"ScreenCleared", [](Frame& f) { f = Frame{}; }},
    {"ScreenClearedBlue",
     [](Frame& f) {
       fill(f, 0x1F);
       f.cursor_column = 80;
       f.cursor_row = 1;
     }},
    {"MarkerMoved", [](Frame& f) { f = menu_frame(4); }},
    {"MarkerToOtherColumn", [](Frame& f) { f = menu_frame(15); }},
    {"PageFlipped", [](Frame& f) { f = menu_frame(3, 24); }},
    {"MarkerBackToTop", [](Frame& f) { f = menu_frame(0); }},
};

INSTANTIATE_TEST_SUITE_P(Frames, RendererUpdate, ::testing::ValuesIn(kUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Renderer, NothingChangedSendsNothing) {
  const Frame frame = menu_frame(5);
  EXPECT_EQ(render_frame(&frame, frame), "");
  Frame only_foreground_of_blank = frame;
  only_foreground_of_blank.at(70, 20).attribute = 0x0C;  // a blank: looks the same
  EXPECT_EQ(render_frame(&frame, only_foreground_of_blank), "");
}

TEST(Renderer, MovingTheMarkerOneSlotIsSmall) {
  const std::string update = expect_update_replays(menu_frame(3), menu_frame(4));
  EXPECT_LT(update.size(), 60u) << update;
}

TEST(Renderer, RedrawOfTheSameScreenSendsOnlyTheChangedCells) {
  // The program redraws its whole screen, but only three scattered cells differ.
  const Frame before = menu_frame(3);
  Frame after = before;
  after.at(7, 6) = {'x', 0x0B};
  after.at(50, 9) = {'y', 0x0B};
  after.at(30, 24) = {'z', 0x0A};
  const std::string update = expect_update_replays(before, after);
  EXPECT_LT(update.size(), 60u) << update;
}

TEST(Renderer, FullDrawingOfAMostlyBlankScreenIsCompact) {
  const Frame frame = menu_frame(0);
  const std::string full = render_frame(nullptr, frame);
  VtReplay terminal;
  terminal.feed(full);
  EXPECT_EQ(visible_form(terminal.frame()), visible_form(frame));
  // Text is about 350 cells; blanks are erased, not written one by one.
  EXPECT_LT(full.size(), 800u);
}

TEST(Renderer, ColoursAreSetOnlyWhenTheyChange) {
  Frame before;
  Frame after = before;
  put_text(after, 1, 1, "abc", 0x1E);
  put_text(after, 10, 1, "def", 0x1E);
  Pen pen;
  render_frame(nullptr, before, pen);
  const std::string update = render_frame(&before, after, pen);
  std::size_t count = 0;
  for (std::size_t at = update.find('m'); at != std::string::npos; at = update.find('m', at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1u) << update;
}

TEST(Renderer, PenCarriesAcrossFrames) {
  // The second update uses the colours the first left set, not a reset.
  Frame a = menu_frame(0);
  Frame b = a;
  b.at(40, 20) = {'Q', 0x2E};
  Frame c = b;
  c.at(42, 20) = {'R', 0x2E};
  Pen pen;
  VtReplay terminal;
  terminal.feed(render_frame(nullptr, a, pen));
  terminal.feed(render_frame(&a, b, pen));
  const std::string last = render_frame(&b, c, pen);
  terminal.feed(last);
  EXPECT_EQ(visible_form(terminal.frame()), visible_form(c));
  EXPECT_EQ(last.find("\x1b[0"), std::string::npos) << last;
}

TEST(Renderer, LargerTerminalIsUntouchedOutsideTheScreen) {
  VtReplay terminal(100, 30);
  const Frame a = menu_frame(0);
  Frame b = menu_frame(7, 24);
  fill(b, 0x40);
  Pen pen;
  terminal.feed(render_frame(nullptr, a, pen));
  terminal.feed(render_frame(&a, b, pen));
  EXPECT_FALSE(terminal.touched_outside());
  EXPECT_EQ(visible_form(terminal.frame()), visible_form(b));
}

// Random frames from a few glyphs and colours, so runs and repeats occur,
// each changed at random from the last; every update must replay exactly.
TEST(Renderer, RandomUpdatesReplayExactly) {
  std::mt19937 random(20240611);
  const std::uint8_t glyphs[] = {' ', ' ', ' ', 0, 'a', 'b', 0x10, 0xB0, 0xDB, 0xFF, '-'};
  const std::uint8_t attributes[] = {0x07, 0x07, 0x0F, 0x1E, 0x70, 0x8C, 0x00, 0x4F};
  const auto pick = [&](const auto& table) {
    return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)];
  };
  const auto any = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Frame frame;
  Pen pen;
  VtReplay terminal;
  terminal.feed(render_frame(nullptr, frame, pen));
  for (int step = 0; step < 300; ++step) {
    Frame next = frame;
    const int changes = any(0, 3) == 0 ? 2000 : any(0, 40);
    for (int i = 0; i < changes; ++i) {
      // Runs of one cell repeated, as screens have.
      const Cell cell{pick(glyphs), pick(attributes)};
      const int row = any(1, kRows);
      const int column = any(1, kColumns);
      for (int c = column; c <= std::min(kColumns, column + any(0, 12)); ++c)
        next.at(c, row) = cell;
    }
    next.cursor_column = any(1, kColumns);
    next.cursor_row = any(1, kRows);
    const bool full = any(0, 20) == 0;
    terminal.feed(render_frame(full ? nullptr : &frame, next, pen));
    ASSERT_EQ(visible_form(terminal.frame()), visible_form(next)) << "step " << step;
    ASSERT_FALSE(terminal.scrolled());
    frame = next;
  }
}

TEST(FinalScreen, PrintsRowsInTheirColoursWithoutTrailingBlankRows) {
  Frame frame;
  put_text(frame, 1, 1, "Thank you", 0x1E);
  put_text(frame, 30, 3, "Goodbye", 0x0C);
  frame.at(5, 4) = {' ', 0x40};  // a red blank shows
  const std::string printed = render_final_screen(frame);
  VtReplay terminal(80, 25);
  terminal.feed(printed);
  EXPECT_EQ(terminal.row_text(1), "Thank you");
  EXPECT_EQ(terminal.row_text(3), std::string(29, ' ') + "Goodbye");
  EXPECT_EQ(terminal.frame().at(5, 4).attribute & 0x70, 0x40);
  EXPECT_EQ(terminal.frame().at(1, 1).attribute, 0x1E);
  EXPECT_EQ(terminal.cursor_row(), 5);  // under the last row that shows something
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_TRUE(terminal.colours_reset());
  // Colours reset before the line end.
  EXPECT_NE(printed.find("\x1b[0m\r\n", printed.find("Goodbye")), std::string::npos);
}

TEST(FinalScreen, BlankScreenPrintsNothing) {
  EXPECT_EQ(render_final_screen(Frame{}), "");
}

}  // namespace
}  // namespace bbsdir
