// The menu's find line, headless: "/" opens it on row 25, typing moves the
// marker to the first board holding the text, Enter keeps it, Esc puts it
// back, "/" and Enter find the next, and row 25 comes back as it was.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "testing/vt_replay.h"

namespace bbsdir {
namespace {

using testing::KeyScript;
using testing::TempDataDir;
using testing::text_at;
using testing::trimmed_row;
namespace keys = testing::keys;

using keys::kBackspace;
using keys::kDelete;
using keys::kEsc;

// 30 boards over two pages; a few hold the texts the cases look for.
std::vector<DirectoryRecord> named_boards() {
  std::vector<DirectoryRecord> records = testing::numbered_boards(30);
  records[5].name = "Harbor Lights";
  records[8].name = "Owl Hollow";
  records[25].name = "Lighthouse Keeper";
  records[27].name = "Night Owl Roost";
  records[29].name =
      "\x9A"
      "ber Caf\x82";  // Über Café
  return records;
}

class MenuFindTest : public ::testing::Test {
 protected:
  MenuFindTest() {
    testing::write_basic_directory(dir_, named_boards());
    // A background that draws on row 25, which the find line covers.
    dir_.write_strings("M1", {"Menu background\x1b[25;3H\x1b[1;35;44mBottom line\x1b[0m\x1b[1;1H"});
  }
  HeadlessRun run(KeyScript script) { return testing::run_after_intro(dir_.path(), script); }
  // The name under the marker, or "" when no marker is drawn.
  static std::string marked_name(const Frame& frame) {
    for (int slot = 0; slot < 24; ++slot) {
      if (text_at(frame, slot / 12 * 40 + 2, 8 + slot % 12, 3) != "-->") continue;
      const std::string text = text_at(frame, slot / 12 * 40 + 5, 8 + slot % 12, 34);
      return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    return "";
  }
  TempDataDir dir_;
};

TEST_F(MenuFindTest, TypingMovesTheMarkerWhileTheLineIsOpen) {
  // Each case ends with the find line still open; its last wait shows it.
  struct Case {
    const char* name;
    KeyScript keys;
    std::string marked;
    std::string line;  // row 25, trimmed
  } cases[] = {
      {"the line opens", KeyScript().key('/'), "Board 0", "Find:"},
      {"on the same page", KeyScript().text("/owl"), "Owl Hollow", "Find: owl"},
      {"in any case", KeyScript().text("/OWL r"), "Night Owl Roost", "Find: OWL r"},
      {"turning the page", KeyScript().text("/lighth"), "Lighthouse Keeper", "Find: lighth"},
      {"accented capitals",
       KeyScript().text("/\x81"
                        "BER CAF\x90"),
       "\xC3\x9C"
       "ber Caf\xC3\xA9",
       "Find: \xC3\xBC"
       "BER CAF\xC3\x89"},
      {"not found keeps the marker", KeyScript().text("/owlx"), "Owl Hollow",
       "Find: owlx  not found"},
      {"backspace finds again", KeyScript().text("/owl r").key(kBackspace).key(kBackspace),
       "Owl Hollow", "Find: owl"},
      {"delete erases too", KeyScript().text("/owlx").key(kDelete), "Owl Hollow", "Find: owl"},
      {"an empty text is the start again", KeyScript().text("/ow").key(kBackspace).key(kBackspace),
       "Board 0", "Find:"},
      {"wrapping past the last board", KeyScript().repeat(10, keys::kDown).text("/harbor"),
       "Harbor Lights", "Find: harbor"},
      {"from the marker on, its own board first", KeyScript().text("/harbor\r/l"), "Harbor Lights",
       "Find: l"},
      {"control bytes are not text", KeyScript().text("/ow\tl"), "Owl Hollow", "Find: owl"},
  };
  for (Case& c : cases) {
    const HeadlessRun result = run(c.keys);
    const Frame& open = result.waits.back();
    EXPECT_EQ(marked_name(open), c.marked) << c.name;
    EXPECT_EQ(trimmed_row(open, 25), c.line) << c.name;
  }
}

TEST_F(MenuFindTest, LineColoursAndCursor) {
  const HeadlessRun result = run(KeyScript().text("/owlx"));
  const Frame& open = result.waits.back();
  EXPECT_EQ(open.at(1, 25).attribute, 0x0B);   // "Find: " as the menu's hints
  EXPECT_EQ(open.at(7, 25).attribute, 0x0E);   // the text as the menu's names
  EXPECT_EQ(open.at(13, 25).attribute, 0x0C);  // "not found"
  EXPECT_EQ(open.at(80, 25).attribute, 0x0B);  // the rest of the row cleared
  EXPECT_EQ(open.cursor_column, 11);
  EXPECT_EQ(open.cursor_row, 25);
  EXPECT_EQ(trimmed_row(open, 1), "");
}

TEST_F(MenuFindTest, EscPutsEverythingBackAsItWas) {
  const HeadlessRun result = run(KeyScript().key(keys::kDown).text("/lighth").key(kEsc));
  const Frame& before = result.waits[2];  // the menu as "/" found it
  ASSERT_EQ(marked_name(before), "Board 1");
  EXPECT_EQ(marked_name(result.waits[9]), "Lighthouse Keeper");  // page 2 while finding
  // Every cell as it looks, and the cursor. (Blanks where a marker stood
  // may differ in foreground, as after any marker move: they look the same.)
  EXPECT_EQ(testing::visible_form(result.waits.back()), testing::visible_form(before));
  // The same without a page turned.
  const HeadlessRun same_page = run(KeyScript().key(keys::kDown).text("/owl").key(kEsc));
  EXPECT_EQ(marked_name(same_page.waits[5]), "Owl Hollow");
  EXPECT_EQ(testing::visible_form(same_page.waits.back()),
            testing::visible_form(same_page.waits[2]));
}

TEST_F(MenuFindTest, EnterKeepsTheMarkerAndPutsRow25Back) {
  const HeadlessRun result = run(KeyScript().text("/lighth\r"));
  const Frame& before = result.waits[1];
  const Frame& after = result.waits.back();
  EXPECT_EQ(marked_name(after), "Lighthouse Keeper");
  EXPECT_EQ(text_at(after, 3, 25, 11), "Bottom line");
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(after.at(column, 25), before.at(column, 25)) << "column " << column;
  EXPECT_EQ(after.cursor_row, 1);
  EXPECT_EQ(after.cursor_column, 1);
  // The marker stays for the keys that follow: Enter opens that board.
  const HeadlessRun opened = run(KeyScript().text("/lighth\r\r"));
  EXPECT_EQ(trimmed_row(opened.waits.back(), 2), "Detail of Lighthouse Keeper");
}

TEST_F(MenuFindTest, SlashEnterFindsTheNextHoldingTheLastText) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::string marked;
    int bells;
  } cases[] = {
      {"the next one", KeyScript().text("/owl\r/\r"), "Night Owl Roost", 0},
      {"wrapping to the first", KeyScript().text("/owl\r/\r/\r"), "Owl Hollow", 0},
      {"after a detail view", KeyScript().text("/owl\r\r x/\r"), "Night Owl Roost", 0},
      {"nothing typed yet", KeyScript().text("/\r"), "Board 0", 0},
      {"Esc forgets the text", KeyScript().text("/owl").key(kEsc).text("/\r"), "Board 0", 0},
      {"the only holder stays", KeyScript().text("/keeper\r/\r"), "Lighthouse Keeper", 0},
      {"no board holds it", KeyScript().text("/owlx\r/\r"), "Owl Hollow", 1},
  };
  for (Case& c : cases) {
    const HeadlessRun result = run(c.keys);
    EXPECT_EQ(marked_name(result.waits.back()), c.marked) << c.name;
    EXPECT_EQ(trimmed_row(result.waits.back(), 25).substr(0, 5), "  Bot") << c.name;
    EXPECT_EQ(result.bells, c.bells) << c.name;
  }
}

TEST_F(MenuFindTest, OtherKeysCloseTheLineAndKeepTheirMeaning) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::string marked;
    std::string row1;  // the farewell's first row when the key leaves
  } cases[] = {
      {"Down", KeyScript().text("/owl").key(keys::kDown), "Board 9", ""},
      {"PgDn", KeyScript().text("/owl").key(keys::kPgDn),
       "\xC3\x9C"
       "ber Caf\xC3\xA9",
       ""},
      {"Ctrl-C", KeyScript().text("/owl").key(3), "", "Farewell from the test directory"},
      {"break", KeyScript().text("/owl").brk(), "", "Farewell from the test directory"},
  };
  for (Case& c : cases) {
    const HeadlessRun result = run(c.keys);
    EXPECT_EQ(marked_name(result.final_screen), c.marked) << c.name;
    EXPECT_EQ(trimmed_row(result.final_screen, 1), c.row1) << c.name;
    if (c.row1.empty()) {
      EXPECT_EQ(text_at(result.final_screen, 3, 25, 11), "Bottom line") << c.name;
    }
  }
}

TEST_F(MenuFindTest, OnlyBoardsOfTheSelectionAreFound) {
  std::vector<DirectoryRecord> records = named_boards();
  records[27].page0_bits = 0x1;  // Night Owl Roost, not Owl Hollow
  records[0].page0_bits = 0x1;
  testing::write_basic_directory(dir_, records);
  dir_.write_strings("select.0", {"--options--", "5", "1", "Few boards"});
  const HeadlessRun result = run(KeyScript().text("s \r/owl"));
  const Frame& open = result.waits.back();
  EXPECT_EQ(marked_name(open), "Night Owl Roost");
  EXPECT_EQ(trimmed_row(open, 25), "Find: owl");
}

TEST_F(MenuFindTest, SlashOnTheEmptySelectionIsIgnored) {
  testing::write_basic_directory(dir_, {});
  const HeadlessRun result = run(KeyScript().text("/a"));
  EXPECT_EQ(trimmed_row(result.waits.back(), 25), "");
}

}  // namespace
}  // namespace bbsdir
