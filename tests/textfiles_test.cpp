// Scrambled string files: the stored format, reading, unscrambling, text
// screens, and the console helpers built on the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "browser/keyboard.h"
#include "browser/screen_helpers.h"
#include "browser/text_screen.h"
#include "console/attribute.h"
#include "fixtures.h"
#include "formats/scramble.h"
#include "formats/string_file.h"
#include "headless/headless_frontend.h"

namespace bbsdir {
namespace {

using testing::TempDataDir;
using testing::text_at;
using testing::trimmed_row;

// Only bytes 1 to 255 are tried: each must survive unscramble then scramble, and none may scramble
// to zero, as a NUL ends a stored string in the cases below.
TEST(Scramble, RoundTripsEveryNonZeroByte) {
  for (int byte = 1; byte <= 0xFF; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(scramble_byte(unscramble_byte(b)), b);
    EXPECT_NE(scramble_byte(b), 0);
  }
}

// Reads every string of `bytes` with the given buffer, unscrambled.
std::vector<std::string> read_all(const std::string& bytes, std::size_t buffer,
                                  int* last = nullptr) {
  TempDataDir dir;
  dir.write_raw("f", bytes);
  auto file = DataDirectory(dir.path()).open("f");
  std::vector<std::string> strings;
  std::string text;
  int result;
  // Reading stops at the first result other than kStringRead, and what text holds then is not
  // kept, which is how a final string with no NUL is dropped.
  while ((result = read_scrambled_string(text, buffer, *file)) == kStringRead) {
    unscramble(text);
    strings.push_back(text);
  }
  if (last != nullptr) *last = static_cast<int>(text.size());
  return strings;
}

// Scrambles byte by byte with no marker and no NUL, so cases can build stored forms that
// store_string does not make.
std::string scrambled(std::string_view text) {
  std::string out;
  for (char c : text)
    out.push_back(static_cast<char>(scramble_byte(static_cast<std::uint8_t>(c))));
  return out;
}

// The marker is optional: scrambled "Hi" plus a NUL still reads as "Hi". A lone NUL, or a line
// feed and a NUL, reads as one empty string, while an empty file reads as none.
TEST(ScrambledStrings, StoredFormsAndWhatIsRead) {
  using Strings = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Strings expected;
  } cases[] = {
      {"empty file", "", {}},
      {"with marker", store_string("Hello") + store_string("World"), {"Hello", "World"}},
      {"without marker", scrambled("Hi") + std::string(1, '\0'), {"Hi"}},
      {"only a line feed", std::string("\n\0", 2), {""}},
      {"lone NUL", std::string(1, '\0'), {""}},
      // 0x05 scrambles to 0x0A: stored last, it is taken for the marker.
      {"scrambled 0x0A dropped", scrambled("ab\x05") + std::string(1, '\0'), {"ab"}},
      {"final string without NUL is dropped", store_string("kept") + scrambled("lost"), {"kept"}},
      {"control bytes kept", store_string("a\r\x1b[1mb\x1a"), {"a\r\x1b[1mb\x1a"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read_all(c.bytes, kScreenStringBuffer), c.expected) << c.name;
}

TEST(ScrambledStrings, LongStringIsCutAndTheNextStaysInStep) {
  const std::string long_text(60, 'x');
  const auto strings = read_all(store_string(long_text) + store_string("next"), kPageStringBuffer);
  ASSERT_EQ(strings.size(), 2u);
  // The first 40 stored bytes are kept: the marker was past the buffer.
  EXPECT_EQ(strings[0], std::string(40, 'x'));
  // "next" coming back whole shows the reader skips the rest of the cut string before it starts
  // the next one.
  EXPECT_EQ(strings[1], "next");
}

TEST(ScrambledStrings, StringFillingTheBufferExactly) {
  // 1024 bytes come back whole and as one string, neither cut nor split.
  const auto strings = read_all(store_string(std::string(1024, 'y')), kScreenStringBuffer);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0], std::string(1024, 'y'));
}

// Each of frontend, console and session is built on the member above it, so their declaration
// order must stay.
struct ScreenFixture : ::testing::Test {
  TempDataDir dir;
  HeadlessFrontend frontend{{}};
  PcConsole console{frontend};
  Session session{console, DataDirectory(dir.path())};
  const Frame& frame() const { return console.screen().frame(); }
};

TEST_F(ScreenFixture, TextScreenWritesEachStringOnItsOwnLine) {
  // From row 3 each string starts its own row. The line feed inside the last one breaks it over
  // rows 6 and 7, and escape sequences become colour, here attribute 0x0E on "three".
  dir.write_strings("intro", {"one", "", "\x1b[1;33mthree\x1b[0m", "four\nfive"});
  console.screen().move_to(1, 3);
  show_text_screen(session, "intro");
  EXPECT_EQ(trimmed_row(frame(), 3), "one");
  EXPECT_EQ(trimmed_row(frame(), 4), "");
  EXPECT_EQ(trimmed_row(frame(), 5), "three");
  EXPECT_EQ(frame().at(1, 5).attribute, 0x0E);
  EXPECT_EQ(trimmed_row(frame(), 6), "four");
  EXPECT_EQ(trimmed_row(frame(), 7), "five");
  EXPECT_EQ(console.screen().cursor_row(), 8);
}

TEST_F(ScreenFixture, EmptyFileShowsNothing) {
  // A file that is present but empty leaves a default Frame: no error screen, unlike a missing
  // file.
  dir.write_raw("M1", "");
  show_text_screen(session, "M1");
  EXPECT_EQ(frame(), Frame{});
}

TEST_F(ScreenFixture, MissingFileShowsTheMissingFileScreen) {
  show_text_screen(session, "nowhere");
  EXPECT_EQ(trimmed_row(frame(), 2), std::string(32, ' ') + "FILE READ ERROR!");
  EXPECT_EQ(frame().at(33, 2).attribute, 0xCF);
  EXPECT_EQ(frame().at(1, 1).attribute, 0xCF);
  EXPECT_EQ(text_at(frame(), 22, 4, 39), "This copy of the program is incomplete.");
  EXPECT_EQ(frame().at(22, 4).attribute, 0x4F);
  EXPECT_EQ(trimmed_row(frame(), 5),
            std::string(16, ' ') + "Call Harbor Lights BBS at 555-0142 for an update.");
  EXPECT_EQ(text_at(frame(), 12, 8, 58),
            "May bad things happen to the person who removed the files.");
  EXPECT_EQ(console.screen().attribute(), 0x4F);
}

TEST_F(ScreenFixture, FolderUnderAFileNameCountsAsMissing) {
  std::filesystem::create_directory(dir.path() / "M1");
  show_text_screen(session, "M1");
  EXPECT_EQ(text_at(frame(), 33, 2, 16), "FILE READ ERROR!");
}

TEST_F(ScreenFixture, CentreLineRoundsTheHalfDown) {
  // The start column is 41 less half the length, with the half rounded down: 57 gives 41 - 28 =
  // 13, and 70 gives 41 - 35 = 6. The cursor ends just past the text.
  for (auto [length, column] : {std::pair{70, 6}, {16, 33}, {57, 13}, {1, 41}, {0, 41}}) {
    console.screen().clear();
    centre_line(console.screen(), 9, std::string(length, 'c'));
    EXPECT_EQ(console.screen().cursor_column(), column + length) << length;
    if (length > 0) {
      EXPECT_EQ(text_at(frame(), column, 9, 1), "c") << length;
      EXPECT_EQ(text_at(frame(), column - 1, 9, 1), " ") << length;
    }
  }
}

TEST_F(ScreenFixture, ParkCursorBlanksRowOneInBlack) {
  console.screen().set_attribute(0x1E);
  console.screen().write("row one");
  console.screen().move_to(40, 12);
  // Row 1, written with 0x1E, is blanked with attribute 0x10, and the cursor goes from column 40,
  // row 12 to column 1, row 1.
  park_cursor(console.screen());
  EXPECT_EQ(trimmed_row(frame(), 1), "");
  EXPECT_EQ(frame().at(1, 1).attribute, 0x10);
  EXPECT_EQ(console.screen().cursor_column(), 1);
  EXPECT_EQ(console.screen().cursor_row(), 1);
}

TEST(Keys, NormalisedExtendedKeys) {
  struct Case {
    std::uint8_t scan, key;
  } cases[] = {{0x47, '7'}, {0x48, '8'}, {0x49, '9'}, {0x4B, '4'}, {0x4D, '6'}, {0x4F, '1'},
               {0x50, '2'}, {0x51, '3'}, {0x4A, 'J'}, {0x4C, 'L'}, {0x4E, 'N'}, {0x3B, 0x3B},
               {0x20, ' '}, {0x73, 's'}, {0x53, 'S'}, {0x71, 'q'}};
  for (const Case& c : cases) {
    // Input is a zero, a scan code, then 'x'. Keypad codes 0x47 to 0x51 become digits, but 0x4A,
    // 0x4C, 0x4E and the other codes listed come back as the scan byte itself ('J' is 0x4A).
    // Reading 'x' next shows both bytes went into one key.
    HeadlessFrontend frontend({0, c.scan, 'x'});
    PcConsole console(frontend);
    EXPECT_EQ(read_key(console).byte, c.key) << int(c.scan);
    EXPECT_EQ(read_key(console).byte, 'x');
  }
}

TEST(Keys, WaitKeyLeavesTheScanCodePending) {
  HeadlessFrontend frontend({0, 0x48, 'a'});
  PcConsole console(frontend);
  // wait_key takes the leading zero and reports no interrupt. The pending 0x48 is then read as
  // 'H', its own value, not the '8' it gives after a zero.
  EXPECT_EQ(wait_key(console), std::nullopt);
  EXPECT_EQ(read_key(console).byte, 'H');
  EXPECT_EQ(read_key(console).byte, 'a');
  EXPECT_EQ(read_key(console).kind, KeyboardByte::Kind::kInputEnded);
  EXPECT_EQ(wait_key(console), Interrupt::kInputEnded);
}

TEST(Keys, BreakAtAKeyWait) {
  {
    HeadlessFrontend frontend({kBreakRequested});
    PcConsole console(frontend);
    EXPECT_EQ(wait_key(console), Interrupt::kBreak);
  }
  // A break between an extended key's two bytes is still a break.
  HeadlessFrontend frontend({0, kBreakRequested});
  PcConsole console(frontend);
  // read_key has taken the zero, then meets the break and returns it instead of a key.
  EXPECT_EQ(read_key(console).kind, KeyboardByte::Kind::kBreakRequested);
}

}  // namespace
}  // namespace bbsdir
