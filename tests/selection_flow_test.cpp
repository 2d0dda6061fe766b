// The selection screen inside the whole program: entered from the menu, and
// the menu's list and counts after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "headless/headless_run.h"

namespace bbsdir {
namespace {

using testing::KeyScript;
using testing::TempDataDir;
using testing::text_at;
using testing::trimmed_row;
namespace keys = testing::keys;

using keys::kEnter;
using keys::kEsc;

class SelectionFlowTest : public ::testing::Test {
 protected:
  SelectionFlowTest() {
    // Page 0 bits 1 and 2, page 1 bit 4.
    testing::write_basic_directory(dir_, {{"Board 0", 4, 0, 1},
                                          {"Board 1", 4, 0, 2},
                                          {"Board 2", 0, 0, 1 | 2},
                                          {"Board 3", 0, 0, 0}});
    dir_.write_strings("select.0", {"30", "2", "Choose by kind", "--options--", "5", "1",
                                    "Kind one", "6", "2", "Kind two"});
    dir_.write_strings("select.1", {"--options--", "--options--", "5", "4", "Modem four"});
    dir_.write_strings("select.2", {"--options--", "7", "1", "Last page"});
  }
  // Runs the program; the first key answers the intro.
  HeadlessRun run(KeyScript script) const { return run_after_intro(dir_.path(), script); }
  // Opens the selection from the menu with "s", then gives it `script`.
  HeadlessRun run_selection_keys(const KeyScript& script) const {
    KeyScript all;
    all.key('s');
    for (int byte : std::vector<int>(script))
      all.key(byte);
    return run(all);
  }
  // The board names the menu lists in its left column, top down.
  static std::vector<std::string> listed(const Frame& frame) {
    std::vector<std::string> names;
    for (int row = 8; row < 20; ++row) {
      std::string name = text_at(frame, 5, row, 34);
      name.erase(name.find_last_not_of(' ') + 1);
      if (!name.empty()) names.push_back(name);
    }
    return names;
  }
  static std::string selected_count(const Frame& frame) { return trimmed_row(frame, 4).substr(55); }

  TempDataDir dir_;
};

TEST_F(SelectionFlowTest, TheMenuOpensTheSelectionOnItsKeys) {
  const std::vector<std::pair<const char*, KeyScript>> openers = {
      {"s", KeyScript{}.key('s')},
      {"S", KeyScript{}.key('S')},
      {"Delete", KeyScript{}.key(0).key(0x53)},
      {"Ctrl-Left", KeyScript{}.key(0).key(0x73)},
  };
  for (const auto& [name, opener] : openers) {
    const HeadlessRun result = run(KeyScript(opener).key(kEnter));
    // The screen at the Enter read, the wait before the menu's last, is the
    // selection's first page.
    const Frame& shown = result.waits[result.waits.size() - 2];
    EXPECT_EQ(text_at(shown, 30, 2, 14), "Choose by kind") << name;
    EXPECT_EQ(text_at(shown, 5, 5, 8), "Kind one") << name;
    EXPECT_EQ(text_at(shown, 2, 5, 3), "-->") << name;
    EXPECT_EQ(shown.at(2, 5).attribute, 0x0A) << name;
    EXPECT_EQ(text_at(shown, 6, 23, 17), "PG DN - Next Page") << name;
    EXPECT_EQ(text_at(shown, 6, 24, 24), "SPACE - Toggle Selection") << name;
    EXPECT_EQ(shown.at(6, 24).attribute, 0x0B) << name;
    // Back in the menu with nothing chosen: every board.
    EXPECT_EQ(listed(result.final_screen),
              (std::vector<std::string>{"Board 0", "Board 1", "Board 2", "Board 3"}))
        << name;
    EXPECT_EQ(selected_count(result.final_screen), "Number selected:  4") << name;
  }
}

TEST_F(SelectionFlowTest, ChoicesFilterTheMenu) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::vector<std::string> boards;
  };
  const std::vector<Case> cases = {
      {"kind one", KeyScript{}.key(' ').key(kEnter), {"Board 0", "Board 2"}},
      {"kind two", KeyScript{}.key(keys::kDown).key(' ').key(kEnter), {"Board 1", "Board 2"}},
      {"kind one and modem four",
       KeyScript{}.key(' ').key(keys::kPgDn).key(' ').key(kEnter),
       {"Board 0"}},
      {"chosen and unchosen again",
       KeyScript{}.key(' ').key(' ').key(kEnter),
       {"Board 0", "Board 1", "Board 2", "Board 3"}},
      {"Esc chooses all",
       KeyScript{}.key(' ').key(keys::kPgDn).key(' ').key(kEsc),
       {"Board 0", "Board 1", "Board 2", "Board 3"}},
      {"q chooses all",
       KeyScript{}.key(' ').key('q'),
       {"Board 0", "Board 1", "Board 2", "Board 3"}},
      {"Alt-F10 chooses all",
       KeyScript{}.key(' ').key(0).key(0x71),
       {"Board 0", "Board 1", "Board 2", "Board 3"}},
  };
  for (const Case& c : cases) {
    const HeadlessRun result = run_selection_keys(c.keys);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(listed(result.final_screen), c.boards) << c.name;
    // The menu shows one less than the number of boards it lists.
    EXPECT_EQ(selected_count(result.final_screen),
              "Number selected:  " + std::to_string(c.boards.size()))
        << c.name;
  }
}

TEST_F(SelectionFlowTest, AChoiceSurvivesAVisitToTheMenu) {
  const HeadlessRun result = run(KeyScript{}.key('s').key(' ').key(kEnter).key('s').key(kEnter));
  // Opened again, the selection shows the chosen option's arrow under the marker.
  const Frame& again = result.waits[result.waits.size() - 2];
  EXPECT_EQ(text_at(again, 2, 5, 3), "-->");
  EXPECT_EQ(again.at(2, 5).attribute, 0x0F);
  EXPECT_EQ(listed(result.final_screen), (std::vector<std::string>{"Board 0", "Board 2"}));
}

TEST_F(SelectionFlowTest, AMissingNextPageReturnsToTheMenuWithTheChoicesSoFar) {
  dir_.remove("select.1");
  const HeadlessRun result = run(KeyScript{}.key('s').key(' ').key(keys::kPgDn).key('x'));
  ASSERT_EQ(result.waits.size(), 6u);  // intro, menu, Space, PgDn, x, end of input
  const Frame& missing = result.waits[4];
  EXPECT_EQ(text_at(missing, 33, 2, 16), "FILE READ ERROR!");
  EXPECT_EQ(text_at(missing, 23, 10, 37), "Press any key to return to main menu.");
  EXPECT_EQ(listed(result.final_screen), (std::vector<std::string>{"Board 0", "Board 2"}));
  EXPECT_EQ(selected_count(result.final_screen), "Number selected:  2");
}

TEST_F(SelectionFlowTest, AMissingFirstPageReturnsAfterOneKey) {
  dir_.remove("select.0");
  const HeadlessRun result = run(KeyScript{}.key('s').key(kEsc));
  ASSERT_EQ(result.waits.size(), 4u);  // intro, menu, the missing page, the menu again
  EXPECT_EQ(text_at(result.waits[2], 23, 10, 37), "Press any key to return to main menu.");
  // Esc answered the missing page; it did not reach the menu, which still waits.
  EXPECT_EQ(selected_count(result.final_screen), "Number selected:  4");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace bbsdir
