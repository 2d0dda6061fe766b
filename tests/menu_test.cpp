// The whole program headless: intro, menu paging and marker, detail views,
// missing files, the empty selection and the ways out.
#include "browser/menu.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "formats/data_names.h"
#include "headless/headless_run.h"

namespace bbsdir {
namespace {

using testing::KeyScript;
using testing::TempDataDir;
using testing::text_at;
using testing::trimmed_row;
namespace keys = testing::keys;

using keys::kEsc;

// Each test writes its boards into dir_ and then runs the program there. The 24 marker slots form
// two columns of 12: slots 0–11 at column 2 and slots 12–23 at column 42, on rows 8–19. For
// example, slot 13 gives column 13/12*40+2 = 42 and row 8+13%12 = 9.
class MenuTest : public ::testing::Test {
 protected:
  // Rewrites the directory in dir_ with boards named "Board 0" up to "Board count-1", so calling
  // it again, as WaysOut does in its loop, replaces the earlier list.
  void boards(int count) { testing::write_basic_directory(dir_, testing::numbered_boards(count)); }
  // Runs the program; the first key answers the intro.
  HeadlessRun run(KeyScript script) { return testing::run_after_intro(dir_.path(), script); }
  // The marker slot drawn on a menu screen, or -1.
  static int marker_slot(const Frame& frame) {
    // Checks every slot rather than stopping at the first, so that a marker left undrawn after a
    // move fails the test through the expectation below.
    int found = -1;
    for (int slot = 0; slot < 24; ++slot) {
      const int column = slot / 12 * 40 + 2;
      if (text_at(frame, column, 8 + slot % 12, 3) == "-->") {
        EXPECT_EQ(found, -1) << "two markers";
        found = slot;
      }
    }
    return found;
  }
  static std::string slot_name(const Frame& frame, int slot) {
    // The name field is 34 columns wide and starts three columns right of the marker. For an
    // all-blank field find_last_not_of gives npos, npos+1 wraps to 0, and the result is "".
    const std::string text = text_at(frame, slot / 12 * 40 + 5, 8 + slot % 12, 34);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  TempDataDir dir_;
};

TEST_F(MenuTest, IntroThenMenuOfTheFirstPage) {
  boards(30);
  // With no keys the run waits twice, at the intro and at the menu, and then input ends.
  const HeadlessRun result = run({});
  ASSERT_EQ(result.waits.size(), 2u);
  const Frame& intro = result.waits[0];
  EXPECT_EQ(trimmed_row(intro, 1), "Welcome to the test directory");
  EXPECT_EQ(text_at(intro, 28, 25, 26), "Press any key to continue.");
  EXPECT_EQ(intro.at(28, 25).attribute, 0x0F);

  // Here waits[k] for k ≥ 1 is the menu as it stood after k-1 keys of the script.
  const Frame& menu = result.waits[1];
  EXPECT_EQ(trimmed_row(menu, 1), "");
  EXPECT_EQ(trimmed_row(menu, 2), "");
  EXPECT_EQ(text_at(menu, 50, 3, 26), "Total number of BBS's:  30");
  EXPECT_EQ(text_at(menu, 56, 4, 20), "Number selected:  30");
  EXPECT_EQ(menu.at(50, 3).attribute, 0x0F);
  EXPECT_EQ(slot_name(menu, 0), "Board 0");
  EXPECT_EQ(slot_name(menu, 11), "Board 11");
  EXPECT_EQ(slot_name(menu, 12), "Board 12");
  EXPECT_EQ(slot_name(menu, 23), "Board 23");
  EXPECT_EQ(menu.at(5, 8).attribute, 0x0E);
  EXPECT_EQ(text_at(menu, 22, 22, 38), "Use the arrow keys to move the cursor.");
  EXPECT_EQ(menu.at(22, 22).attribute, 0x0B);
  // Row 23's hint depends on where the page lies; here it is the first of several.
  EXPECT_EQ(trimmed_row(menu, 23),
            std::string(20, ' ') + "First page - Press PG DN for next screen.");
  EXPECT_EQ(text_at(menu, 13, 24, 57), "Press S to select categories, or ESC to exit the program.");
  EXPECT_EQ(marker_slot(menu), 0);
  EXPECT_EQ(menu.at(2, 8).attribute, 0x0A);
  // The cursor is parked top-left, on a row cleared black on black.
  EXPECT_EQ(menu.cursor_column, 1);
  EXPECT_EQ(menu.cursor_row, 1);
  EXPECT_EQ(menu.at(80, 1).attribute, 0x00);
}

// With 30 boards, page 2 holds Boards 24–29 in slots 0–5. Eight Downs reach slot 8, and Right adds
// 12 to reach slot 20. PgDn then lands on a page with 6 entries, so the slot is pulled back to 5,
// and PgUp keeps slot 5, which is Board 5.
TEST_F(MenuTest, PagingPullsTheSlotBackAndKeepsIt) {
  boards(30);
  KeyScript keys;
  keys.repeat(8, keys::kDown).key(keys::kRight).key(keys::kPgDn).key(keys::kPgUp);
  const HeadlessRun result = run(keys);
  const auto& waits = result.waits;
  // One wait for the intro and one for the menu before each of the 11 keys, plus the final wait at
  // end of input, makes 1+1+11 = 13.
  ASSERT_EQ(waits.size(), 13u);  // a wait per key, and the last at end of input
  EXPECT_EQ(marker_slot(waits[9]), 8);
  EXPECT_EQ(marker_slot(waits[10]), 20);  // after Right
  const Frame& second = waits[11];        // after PgDn
  EXPECT_EQ(slot_name(second, 0), "Board 24");
  EXPECT_EQ(slot_name(second, 5), "Board 29");
  EXPECT_EQ(slot_name(second, 6), "");
  EXPECT_EQ(trimmed_row(second, 23),
            std::string(18, ' ') + "Last page - Press PG UP for previous screen.");
  EXPECT_EQ(marker_slot(second), 5);
  EXPECT_EQ(marker_slot(result.final_screen), 5);  // PgUp keeps the slot
  EXPECT_EQ(slot_name(result.final_screen, 5), "Board 5");
}

// 60 boards make pages of Boards 0–23, 24–47 and 48–59, so after PgDn the middle page's hint
// shows.
TEST_F(MenuTest, MiddlePageHintAndEndHome) {
  boards(60);
  KeyScript keys;
  keys.key(keys::kPgDn).key(keys::kEnd).key(keys::kUp).key(keys::kHome);
  const HeadlessRun result = run(keys);
  const auto& waits = result.waits;
  EXPECT_EQ(trimmed_row(waits[2], 23),
            std::string(14, ' ') + "Press PG UP or PG DN to scroll through menu screens.");
  // End from a page before the last: slot 23 of the last page, pulled back to its 12 entries.
  EXPECT_EQ(slot_name(waits[3], 0), "Board 48");
  // The last page holds Boards 48–59, so slot 23 becomes 11; Up then gives 10, and Home returns to
  // page 1, slot 0.
  EXPECT_EQ(marker_slot(waits[3]), 11);
  EXPECT_EQ(marker_slot(waits[4]), 10);
  EXPECT_EQ(slot_name(result.final_screen, 0), "Board 0");
  EXPECT_EQ(marker_slot(result.final_screen), 0);
}

// The cases need different board counts, so each case builds its own TempDataDir instead of using
// dir_.
TEST_F(MenuTest, MarkerMovesWithinAPage) {
  struct Case {
    const char* name;
    int boards;
    KeyScript keys;
    int slot;
  } cases[] = {
      {"up from slot 0 wraps", 7, KeyScript().key(keys::kUp), 6},
      {"down from the last wraps", 7, KeyScript().key(keys::kUp).key(keys::kDown), 0},
      {"right from slot 0 with 13 entries", 13, KeyScript().key(keys::kRight), 12},
      {"right from slot 1 with 13 entries stays", 13,
       KeyScript().key(keys::kDown).key(keys::kRight), 1},
      {"left from the right column", 30, KeyScript().key(keys::kRight).key(keys::kLeft), 0},
      {"end on the only page", 5, KeyScript().key(keys::kEnd), 4},
      {"keypad digits act as arrows", 30, KeyScript().text("2226"), 15},
      {"paging on a single page only redraws the marker", 10,
       KeyScript().key(keys::kDown).key(keys::kPgDn).key(keys::kPgUp), 1},
      {"other keys change nothing", 10, KeyScript().key(keys::kDown).text("xJ\x3b"), 1},
  };
  // "2226" is three Downs to slot 3, then Right to 15. With 13 entries slot 13 does not exist, so
  // Right from slot 1 stays where it is.
  for (Case& c : cases) {
    TempDataDir dir;
    testing::write_basic_directory(dir, testing::numbered_boards(c.boards));
    const HeadlessRun result = testing::run_after_intro(dir.path(), c.keys);
    EXPECT_EQ(marker_slot(result.final_screen), c.slot) << c.name;
    // Separately checks that the slot-0 marker is erased whenever the marker has left slot 0.
    EXPECT_EQ(text_at(result.final_screen, 2, 8, 3) == "-->", c.slot == 0) << c.name;
  }
}

// PgDn and three Downs mark slot 3 of page 2, which is Board 24+3 = 27. waits[6] follows the sixth
// input after the intro, which is Enter.
TEST_F(MenuTest, DetailViewAndBackOnTheSamePlace) {
  boards(30);
  KeyScript keys;
  keys.key(keys::kPgDn).key(keys::kDown).key(keys::kDown).key(keys::kDown).key('\r').key('x');
  const HeadlessRun result = run(keys);
  const Frame& detail = result.waits[6];
  EXPECT_EQ(trimmed_row(detail, 1), "");
  EXPECT_EQ(trimmed_row(detail, 2), "Detail of Board 27");
  EXPECT_EQ(detail.at(1, 2).attribute, 0x07);
  EXPECT_EQ(text_at(detail, 25, 25, 32), "Press any key to return to menu.");
  EXPECT_EQ(detail.at(25, 25).attribute, 0x0F);
  EXPECT_EQ(slot_name(result.final_screen, 0), "Board 24");
  EXPECT_EQ(marker_slot(result.final_screen), 3);
}

TEST_F(MenuTest, SpaceOpensAndAltDAtThePromptOpensAgain) {
  boards(3);
  // Five waits in all: intro, menu, menu after Down, the detail after Space, and the last wait;
  // both the detail wait and the last wait show Board 1.
  const HeadlessRun result = run(KeyScript().key(keys::kDown).key(' ').key(0).key(0x20));
  ASSERT_EQ(result.waits.size(), 5u);
  EXPECT_EQ(trimmed_row(result.waits[3], 2), "Detail of Board 1");
  EXPECT_EQ(trimmed_row(result.final_screen, 2), "Detail of Board 1");
}

TEST_F(MenuTest, PendingScanCodeAfterThePrompt) {
  boards(3);
  // Down at the prompt: its pending 0x50 ("P") changes nothing in the menu.
  const HeadlessRun result = run(KeyScript().key(' ').key(keys::kDown));
  // Only four waits: the pending byte is taken by the menu without adding a wait.
  ASSERT_EQ(result.waits.size(), 4u);
  EXPECT_EQ(marker_slot(result.final_screen), 0);
  EXPECT_EQ(text_at(result.final_screen, 50, 3, 22), "Total number of BBS's:");
}

TEST_F(MenuTest, MissingDetailFile) {
  boards(3);
  // detail_file_name(1) is "file0001", so only Board 1's detail file is gone.
  dir_.remove("file0001");
  const HeadlessRun result = run(KeyScript().key(keys::kDown).key('\r'));
  const Frame& missing = result.final_screen;
  EXPECT_EQ(text_at(missing, 33, 2, 16), "FILE READ ERROR!");
  EXPECT_EQ(text_at(missing, 25, 25, 32), "Press any key to return to menu.");
  // The prompt turns white on red here, where a found file gives 0x0F.
  EXPECT_EQ(missing.at(25, 25).attribute, 0x4F);
}

TEST_F(MenuTest, MissingIntroStillWaitsForAKey) {
  boards(3);
  // Without its file, the intro screen becomes the error screen, but it keeps the usual prompt and
  // the wait.
  dir_.remove("intro");
  const HeadlessRun result = run({});
  EXPECT_EQ(text_at(result.waits[0], 33, 2, 16), "FILE READ ERROR!");
  EXPECT_EQ(text_at(result.waits[0], 28, 25, 26), "Press any key to continue.");
  EXPECT_EQ(result.waits[0].at(28, 25).attribute, 0x4F);
  EXPECT_EQ(slot_name(result.waits[1], 0), "Board 0");
}

TEST_F(MenuTest, MissingMenuBackgroundIsWrittenOver) {
  boards(3);
  dir_.remove("M1");
  const HeadlessRun result = run({});
  const Frame& menu = result.waits[1];
  EXPECT_EQ(text_at(menu, 33, 2, 16), "FILE READ ERROR!");
  EXPECT_EQ(text_at(menu, 5, 8, 7), "Board 0");
  // Compare 0x0E for the same cell when M1 is present.
  EXPECT_EQ(menu.at(5, 8).attribute, 0x4E);  // yellow keeps the red background
}

// A missing init ends the program after a single wait and still returns status 0. The message goes
// both to error_text and to row 2 of the screen.
TEST_F(MenuTest, MissingInitEndsWithTheMessage) {
  boards(3);
  dir_.remove("init");
  const HeadlessRun result = run(KeyScript().key('x'));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.waits.size(), 1u);
  EXPECT_EQ(result.error_text, "\nError opening file \"init\"\n\n");
  EXPECT_EQ(trimmed_row(result.final_screen, 1), "");
  EXPECT_EQ(trimmed_row(result.final_screen, 2), "Error opening file \"init\"");
  EXPECT_EQ(result.final_screen.at(1, 2).attribute, 0x07);
}

TEST_F(MenuTest, EmptyDirectoryShowsTheEmptySelection) {
  boards(0);
  const HeadlessRun result = run({});
  const Frame& menu = result.waits[1];
  // The counts keep a trailing blank in their field when the number has a single digit.
  EXPECT_EQ(text_at(menu, 50, 3, 26), "Total number of BBS's:  0 ");
  EXPECT_EQ(text_at(menu, 56, 4, 20), "Number selected:  0 ");
  EXPECT_EQ(text_at(menu, 26, 6, 30), "Selection criteria too strict.");
  EXPECT_EQ(text_at(menu, 32, 7, 18), "No BBS's selected.");
  EXPECT_EQ(menu.at(26, 6).attribute, 0x0E);
  EXPECT_EQ(marker_slot(menu), -1);
  // With no marker to draw, the cursor is parked at column 70, row 8 instead of top-left.
  EXPECT_EQ(menu.cursor_column, 70);
  EXPECT_EQ(menu.cursor_row, 8);
}

TEST_F(MenuTest, EmptySelectionKeysAndFarewellColours) {
  boards(0);
  // Other keys and the halves of an extended key are ignored until Esc.
  const HeadlessRun result = run(KeyScript().text("ax").key(keys::kDown).key(kEsc).key('z'));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.waits.size(), 5u);  // 'z' is never read
  EXPECT_EQ(trimmed_row(result.final_screen, 1), "Farewell from the test directory");
  // The farewell screen was cleared yellow on black.
  EXPECT_EQ(result.final_screen.at(1, 1).attribute, 0x0E);
  EXPECT_EQ(result.final_screen.at(80, 25).attribute, 0x0E);
}

TEST_F(MenuTest, WaysOut) {
  // The farewell screen is cleared with the attribute left by the screen before.
  struct Case {
    const char* name;
    KeyScript keys;
    std::uint8_t cleared;
  } cases[] = {
      {"Esc", KeyScript().key(kEsc), 0x00},
      {"Ctrl-C", KeyScript().key(3), 0x00},
      {"break at the menu", KeyScript().brk(), 0x00},
      {"break at a detail prompt", KeyScript().key('\r').brk(), 0x0F},
  };
  for (Case& c : cases) {
    // Runs in dir_, which is rewritten with the same three boards on each pass.
    boards(3);
    const HeadlessRun result = run(c.keys);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(trimmed_row(result.final_screen, 1), "Farewell from the test directory") << c.name;
    EXPECT_EQ(result.final_screen.at(40, 12).attribute, c.cleared) << c.name;
  }
}

TEST_F(MenuTest, BreakAtTheIntro) {
  boards(3);
  // Calls run_headless directly, without run_after_intro, so the break is the very first input and
  // arrives at the intro.
  const HeadlessRun result = run_headless(dir_.path(), {kBreakRequested});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(trimmed_row(result.final_screen, 1), "Farewell from the test directory");
}

TEST_F(MenuTest, EndOfInputEndsQuietly) {
  boards(3);
  const HeadlessRun result = run({});
  EXPECT_EQ(result.status, 0);
  // Running out of input leaves the menu as drawn, with the marker still on slot 0.
  EXPECT_EQ(marker_slot(result.final_screen), 0);
}

TEST_F(MenuTest, NarrowerSelectionPullsThePageBack) {
  auto records = testing::numbered_boards(30);
  // Only Boards 0–2 carry bit 0x1, which the "select.0" strings pick out as "Few boards".
  for (int i = 0; i < 3; ++i)
    records[i].page0_bits = 0x1;
  testing::write_basic_directory(dir_, records);
  dir_.write_strings("select.0", {"--options--", "5", "1", "Few boards"});
  KeyScript keys;
  // PgDn and four Downs mark slot 4 of page 2. 's', ' ' and Enter apply the narrower selection,
  // and the last Enter opens the marked board.
  keys.key(keys::kPgDn).repeat(4, keys::kDown).key('s').key(' ').key('\r').key('\r');
  const HeadlessRun result = run(keys);
  // The menu just before the last Enter: its three boards fit one page, so slot 4 is pulled back
  // to 2 and row 23 has no hint.
  const Frame& menu = result.waits[result.waits.size() - 2];
  EXPECT_EQ(text_at(menu, 56, 4, 19), "Number selected:  3");
  EXPECT_EQ(slot_name(menu, 0), "Board 0");
  EXPECT_EQ(slot_name(menu, 3), "");
  EXPECT_EQ(trimmed_row(menu, 23), "");
  EXPECT_EQ(marker_slot(menu), 2);
  EXPECT_EQ(trimmed_row(result.final_screen, 2), "Detail of Board 2");
}

TEST(DetailFileName, PaddedToFourDigits) {
  EXPECT_EQ(detail_file_name(7), "file0007");
  EXPECT_EQ(detail_file_name(1234), "file1234");
  // Numbers of more than four digits keep all their digits; no padding is added and none is cut
  // off.
  EXPECT_EQ(detail_file_name(32766), "file32766");
}

}  // namespace
}  // namespace bbsdir
