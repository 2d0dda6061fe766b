// The three output profiles: what each sends replays, through the test
// terminal in the matching character set, to the frame as that profile can
// show it; the cp437 profile keeps to the ANSI-BBS set and never sends a
// control byte a client acts on; glyphs fall back to their nearest look-alike.
#include "terminal/output_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "terminal/glyph_fallback.h"
#include "terminal/renderer.h"
#include "testing/terminal_bytes.h"
#include "testing/vt_replay.h"

namespace bbsdir {
namespace {

using testing::visible_form;
using testing::VtReplay;

constexpr OutputProfile kProfiles[] = {OutputProfile::kUtf8, OutputProfile::kCp437,
                                       OutputProfile::kAscii};

VtReplay terminal_for(OutputProfile profile) {
  return VtReplay(
      kColumns, kRows,
      profile == OutputProfile::kCp437 ? VtReplay::Encoding::kCp437 : VtReplay::Encoding::kUtf8);
}

// The frame as a terminal in `profile` shows it: glyphs as the profile sends
// them, and in cp437 the last cell of the screen blank in its background.
Frame as_shown(const Frame& frame, OutputProfile profile) {
  Frame shown = frame;
  for (Cell& cell : shown.cells) {
    if (profile == OutputProfile::kCp437) cell.glyph = cp437_wire_byte(cell.glyph);
    if (profile == OutputProfile::kAscii) cell.glyph = ascii_fallback(cell.glyph);
  }
  if (profile == OutputProfile::kCp437) shown.at(kColumns, kRows).glyph = ' ';
  return visible_form(shown);
}

// Every glyph in many colours, bright and blinking ones, the last column
// filled and a glyph in the last cell.
Frame showcase_frame() {
  Frame frame;
  for (int g = 0; g < 256; ++g) {
    frame.at(1 + g % 64, 2 + g / 64) = {static_cast<std::uint8_t>(g),
                                        static_cast<std::uint8_t>((g * 37) & 0xFF)};
  }
  for (int row = 1; row <= kRows; ++row)
    frame.at(kColumns, row) = {0xBA, 0x1F};
  for (int c = 1; c <= kColumns; ++c)
    frame.at(c, 10) = {' ', 0x40};
  frame.at(kColumns, kRows) = {0xBC, 0x4F};
  frame.cursor_column = 5;
  frame.cursor_row = 20;
  return frame;
}

// Draws `frames` one after another in `profile`, the first in full, each
// replayed and checked; returns everything sent.
std::string replay_frames(const std::vector<Frame>& frames, OutputProfile profile) {
  VtReplay terminal = terminal_for(profile);
  Pen pen;
  std::string sent;
  const Frame* previous = nullptr;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::string bytes = render_frame(previous, frames[k], pen, profile);
    sent += bytes;
    terminal.feed(bytes);
    EXPECT_EQ(visible_form(terminal.frame()), as_shown(frames[k], profile))
        << profile_name(profile) << " frame " << k;
    EXPECT_FALSE(terminal.scrolled());
    if (::testing::Test::HasFailure()) break;
    previous = &frames[k];
  }
  return sent;
}

// Random screens drawn from a mix of glyphs and colours that exercises the
// profiles' differences: control-range glyphs, bright and blinking colours
// turned on and off, blanks in the last cell and glyphs beside it.
std::vector<Frame> random_frames(int count, unsigned seed) {
  std::mt19937 random(seed);
  const std::uint8_t glyphs[] = {' ',  ' ',  0,    'a',  0x01, 0x07, 0x08, 0x0A,
                                 0x1B, 0x7F, 0xB0, 0xC9, 0xCD, 0xDB, 0x82, 0xFF};
  const std::uint8_t attributes[] = {0x07, 0x0F, 0x1E, 0x70, 0x8C, 0x00, 0x4F, 0x87, 0x08};
  const auto any = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Frame> frames{Frame{}};
  for (int step = 0; step < count; ++step) {
    Frame next = frames.back();
    const int changes = any(0, 3) == 0 ? 1500 : any(0, 30);
    for (int i = 0; i < changes; ++i) {
      const Cell cell{glyphs[any(0, std::size(glyphs) - 1)],
                      attributes[any(0, std::size(attributes) - 1)]};
      const int row = any(1, kRows);
      const int column = any(1, kColumns);
      for (int c = column; c <= std::min(kColumns, column + any(0, 12)); ++c)
        next.at(c, row) = cell;
    }
    if (any(0, 4) == 0) next.at(kColumns, kRows) = {glyphs[any(0, 15)], attributes[any(0, 8)]};
    next.cursor_column = any(1, kColumns);
    next.cursor_row = any(1, kRows);
    frames.push_back(next);
  }
  return frames;
}

class EachProfile : public ::testing::TestWithParam<OutputProfile> {};

TEST_P(EachProfile, ShowcaseAndUpdatesReplayAsTheProfileShowsThem) {
  Frame changed = showcase_frame();
  changed.at(kColumns, kRows) = {' ', 0x20};
  changed.at(40, 12) = {0x0D, 0x8E};
  replay_frames({showcase_frame(), changed, Frame{}, showcase_frame()}, GetParam());
}

TEST_P(EachProfile, RandomUpdatesReplayAsTheProfileShowsThem) {
  replay_frames(random_frames(150, 1987), GetParam());
}

TEST_P(EachProfile, FinalScreenPaintsEveryColumnOfEachKeptRow) {
  Frame frame;
  for (int c = 1; c <= kColumns; ++c)
    frame.at(c, 2) = {' ', 0x10};
  frame.at(10, 1) = {'A', 0x0E};
  frame.at(40, 3) = {0xCD, 0x1F};
  frame.at(kColumns, 4) = {'Z', 0x0C};
  // A terminal whose own background is blue: any cell the final screen
  // leaves alone shows blue, where the PC showed black.
  VtReplay terminal = terminal_for(GetParam());
  terminal.feed("\x1b[44m\x1b[2J\x1b[0m\x1b[H");
  terminal.feed(render_final_screen(frame, GetParam()));
  const Frame shown = visible_form(terminal.frame());
  const Frame expected = as_shown(frame, GetParam());
  for (int row = 1; row <= 4; ++row) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(shown.at(c, row), expected.at(c, row)) << "column " << c << " row " << row;
    }
  }
  EXPECT_EQ(terminal.cursor_row(), 5);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_TRUE(terminal.colours_reset());
}

INSTANTIATE_TEST_SUITE_P(Profiles, EachProfile, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(profile_name(info.param)); });

TEST(Cp437Profile, NeverSendsWhatAnAnsiBbsClientLacks) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  Pen pen;
  const Frame showcase = showcase_frame();
  Frame bright_off = showcase;
  for (Cell& cell : bright_off.cells)
    cell.attribute &= 0x77;
  std::string random_updates;
  const std::vector<Frame> frames = random_frames(100, 4711);
  for (std::size_t k = 1; k < frames.size(); ++k)
    random_updates += render_frame(&frames[k - 1], frames[k], pen, OutputProfile::kCp437);
  Frame full_last_row = showcase;
  for (int c = 1; c <= kColumns; ++c)
    full_last_row.at(c, kRows) = {'#', 0x0A};
  const Case cases[] = {
      {"FullDrawing", render_frame(nullptr, showcase, OutputProfile::kCp437)},
      {"BrightAndBlinkTurnedOff", render_frame(&showcase, bright_off, OutputProfile::kCp437)},
      {"RandomUpdates", random_updates},
      {"FinalScreen", render_final_screen(showcase, OutputProfile::kCp437)},
      {"FinalScreenWithAFullLastRow", render_final_screen(full_last_row, OutputProfile::kCp437)},
  };
  for (const Case& c : cases) {
    const auto problem = testing::find_ansi_bbs_violation(c.bytes);
    EXPECT_FALSE(problem.has_value()) << c.name << ": " << problem.value_or("");
  }
  // The checker itself finds what it is there to find.
  for (std::string_view bad : {"\x1b[?2026h", "\x1b[5X", "\x1b[12G", "\x1b[91m", "\x1b[25m",
                               "\x1bM", "\x09", "\x0e", "\x7f", "\x1b[?7l"}) {
    EXPECT_TRUE(testing::find_ansi_bbs_violation(bad).has_value()) << bad;
  }
}

TEST(Cp437Profile, ControlRangeGlyphsGoOutAsLookAlikesOrRaw) {
  struct Case {
    std::uint8_t glyph;
    std::uint8_t sent;
  };
  const Case cases[] = {
      {0x01, 0x01},  // ☺ drawn by every ANSI-BBS client
      {0x10, 0x10},  // ►
      {0x1E, 0x1E},  // ▲
      {0x07, 0xF9},  // • BEL would ring
      {0x08, 0xDB},  // ◘ BS would move back
      {0x0A, 0xDB},  // ◙ LF would move down
      {0x0D, 'd'},   // ♪ CR would return
      {0x1B, '<'},   // ← ESC would start a sequence
      {0x18, '^'},   // ↑ CAN would cancel one
      {0x1A, '>'},   // → SUB too
      {0x7F, '^'},   // ⌂ DEL
      {'A', 'A'},   {0xCD, 0xCD}, {0xFF, 0xFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437_wire_byte(c.glyph), c.sent) << int(c.glyph);
  const std::string_view acted_on =
      std::string_view("\x00\x05\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x11\x13\x18\x1a\x1b\x7f", 17);
  for (int g = 1; g < 256; ++g) {
    const auto sent = static_cast<char>(cp437_wire_byte(static_cast<std::uint8_t>(g)));
    EXPECT_EQ(acted_on.find(sent), std::string_view::npos) << "glyph " << g;
    EXPECT_EQ(cp437_sends_raw_control(static_cast<std::uint8_t>(g)),
              g < 0x20 && sent == static_cast<char>(g));
  }
}

TEST(AsciiProfile, GlyphsFallBackToTheirNearestAscii) {
  struct Case {
    std::uint8_t glyph;
    char ascii;
  };
  const Case cases[] = {
      {0xC9, '+'}, {0xBB, '+'}, {0xC5, '+'}, {0xDA, '+'}, {0xCD, '-'}, {0xC4, '-'},
      {0xBA, '|'}, {0xB3, '|'}, {0xB0, '.'}, {0xB1, ':'}, {0xB2, '#'}, {0xDB, '#'},
      {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'}, {0x1E, '^'}, {0x10, '>'},
      {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x8E, 'A'}, {0x99, 'O'}, {0xA4, 'n'},
      {0xE1, 'B'}, {0xF8, 'o'}, {'a', 'a'},  {'~', '~'},  {0x00, ' '}, {0xFF, ' '},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ascii_fallback(c.glyph), c.ascii) << int(c.glyph);
  for (int g = 0; g < 256; ++g) {
    const char a = ascii_fallback(static_cast<std::uint8_t>(g));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "glyph " << g;
  }
}

}  // namespace
}  // namespace bbsdir
