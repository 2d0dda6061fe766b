// The selection screen on its own: the number readers, the page files and
// how they are drawn, and the keys that move the marker and edit the choices.
#include "browser/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "browser/selection_page.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "fixtures.h"
#include "formats/data_names.h"
#include "formats/scramble.h"
#include "headless/headless_frontend.h"

namespace bbsdir {
namespace {

using testing::KeyScript;
using testing::TempDataDir;
using testing::text_at;
using testing::trimmed_row;
namespace keys = testing::keys;

constexpr std::uint8_t kLightGreenOnBlack = 0x0A;
constexpr std::uint8_t kLightCyanOnBlack = 0x0B;
constexpr std::uint8_t kLightRedOnBlack = 0x0C;
constexpr std::uint8_t kYellowOnBlack = 0x0E;
constexpr std::uint8_t kWhiteOnBlack = 0x0F;

const std::string kPage0Footer = "PG DN - Next Page" + std::string(53, ' ');
const std::string kPage1Footer =
    "PG UP - Previous Page" + std::string(24, ' ') + "PG DN - Next Page" + std::string(8, ' ');
const std::string kPage2Footer = "PG UP - Previous Page" + std::string(49, ' ');
const std::string kKeyFooter =
    "SPACE - Toggle Selection    RETURN - Exit    ESC - Select All and Exit";

TEST(ParseOptionValue, ReadsLeadingDigitsModulo2To32) {
  const std::vector<std::pair<std::string, std::uint32_t>> cases = {
      {"", 0},
      {"5", 5},
      {"007", 7},
      {" 5", 0},  // no white space skipped
      {"+5", 0},  // nor a sign
      {"-5", 0},
      {"12ab", 12},
      {"4294967295", 4294967295u},
      {"4294967296", 0},
      {"4294967297", 1},
      {"99999999999", 1215752191u},  // 99,999,999,999 mod 2^32
      {"\x80", 0},
      {"7\xB5", 7},  // a byte from 0x80 on ends the number like any non-digit
      {"\xB7", 0},   // '7' with the top bit set is no digit
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(parse_option_value(text), value) << '"' << text << '"';
  }
}

TEST(ParsePlaceNumber, ReadsLikeA16BitAtoi) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {"12", 12},
      {"  7", 7},
      {"\t\n\v\f\r7", 7},
      {"+7", 7},
      {"-7", -7},
      {"7x", 7},
      {"x7", 0},
      {"- 7", 0},
      {"+-7", 0},
      {"\xA0"
       "7",
       0},  // no white space outside the C locale's
      {"32767", 32767},
      {"32768", -32768},
      {"65543", 7},  // wraps at 16 bits
      {"-65535", 1},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(parse_place_number(text), value) << '"' << text << '"';
  }
}

// The selection screen run directly on a console, over a basic directory
// with page files the test writes.
class SelectionTest : public ::testing::Test {
 protected:
  struct Run {
    std::vector<Frame> waits;  // the screen at each key byte read
    Frame last;
    Criteria criteria;
    bool left = false;  // the screen returned before the input ran out
  };

  SelectionTest() { testing::write_basic_directory(dir_, testing::numbered_boards(3)); }

  void page(int number, const std::vector<std::string>& strings) const {
    dir_.write_strings("select." + std::to_string(number), strings);
  }

  Run run(std::vector<int> keys, Criteria criteria = {}) const {
    HeadlessFrontend frontend(std::move(keys));
    PcConsole console(frontend);
    Session session(console, DataDirectory(dir_.path()));
    session.criteria = criteria;
    Run result;
    result.left = !run_selection(session).has_value();
    console.present();
    result.waits = frontend.waits();
    result.last = frontend.last();
    result.criteria = session.criteria;
    return result;
  }

  // Draws one page on a fresh console without any key.
  struct Drawn {
    int status;
    Frame frame;
    OptionGrid grid;
  };
  Drawn draw(int number, Criteria criteria = {}) const {
    HeadlessFrontend frontend({'x'});  // a key for the missing-file screen
    PcConsole console(frontend);
    Session session(console, DataDirectory(dir_.path()));
    session.criteria = criteria;
    Drawn drawn{0, {}, {}};
    drawn.status = draw_selection_page(session, number, drawn.grid).drawn ? 0 : -1;
    drawn.frame = console.screen().frame();
    return drawn;
  }

  TempDataDir dir_;
};

struct Place {
  int page;
  int row;
  int column;
  bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "page " << place.page << " row " << place.row << " column " << place.column;
}

// The live marker: an arrow in white or light green (a selected option's
// arrow is light red). Row 0 when there is none; two markers fail the test.
std::pair<int, int> live_marker(const Frame& frame) {
  std::pair<int, int> found{0, 0};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 0; column < 2; ++column) {
      const int x = column * 40 + 2;
      const std::uint8_t colour = frame.at(x, row).attribute & 0x0F;
      if (text_at(frame, x, row, 3) == "-->" && (colour == 0x0F || colour == 0x0A)) {
        EXPECT_EQ(found.first, 0) << "a second marker on row " << row;
        found = {row, column};
      }
    }
  }
  return found;
}

int page_shown(const Frame& frame) {
  const std::string footer = text_at(frame, 6, 23, 70);
  if (footer == kPage0Footer) return 0;
  if (footer == kPage1Footer) return 1;
  if (footer == kPage2Footer) return 2;
  return -1;
}

Place marker_place(const Frame& frame) {
  const auto [row, column] = live_marker(frame);
  return {page_shown(frame), row, column};
}

TEST_F(SelectionTest, DrawsTextLabelsArrowsAndFooters) {
  page(0, {"10",
           "3",
           "Free text",  // section 0: column, row, text
           "0",
           "3",
           "+more",  // off the screen: written where the cursor stands
           "1",
           "25",
           "Bottom line",  //
           "--options--",  //
           "4",
           "1",
           "Left four",  // section 1: row, value, label
           "6",
           "2",
           "Left six",           //
           "--options-- right",  // anything may follow the marker
           "4",
           "4",
           "Right four",  //
           "25",
           "8",
           "R25"});
  const Drawn drawn = draw(0, Criteria{{2 | 8, 0, 0}});
  ASSERT_EQ(drawn.status, 0);
  const Frame& frame = drawn.frame;

  EXPECT_EQ(trimmed_row(frame, 1), "Selection background");
  EXPECT_EQ(text_at(frame, 10, 3, 14), "Free text+more");
  EXPECT_EQ(frame.at(10, 3).attribute, kLightCyanOnBlack);
  EXPECT_EQ(text_at(frame, 1, 25, 11), "Bottom line");

  EXPECT_EQ(text_at(frame, 5, 4, 9), "Left four");
  EXPECT_EQ(text_at(frame, 45, 4, 10), "Right four");
  EXPECT_EQ(frame.at(5, 4).attribute, kYellowOnBlack);
  EXPECT_EQ(frame.at(45, 4).attribute, kYellowOnBlack);
  // Arrows only by options sharing a bit with wanted[0].
  EXPECT_EQ(text_at(frame, 2, 4, 3), "   ");
  EXPECT_EQ(text_at(frame, 2, 6, 3), "-->");
  EXPECT_EQ(frame.at(2, 6).attribute, kLightRedOnBlack);
  EXPECT_EQ(text_at(frame, 42, 25, 3), "-->");
  EXPECT_EQ(frame.at(42, 25).attribute, kLightRedOnBlack);

  EXPECT_EQ(text_at(frame, 6, 23, 70), kPage0Footer);
  EXPECT_EQ(text_at(frame, 6, 24, 70), kKeyFooter);
  EXPECT_EQ(frame.at(6, 23).attribute, kLightCyanOnBlack);
  EXPECT_EQ(frame.at(75, 24).attribute, kLightCyanOnBlack);

  EXPECT_EQ(drawn.grid.at(0, 4), 1u);
  EXPECT_EQ(drawn.grid.at(0, 6), 2u);
  EXPECT_EQ(drawn.grid.at(1, 4), 4u);
  EXPECT_EQ(drawn.grid.at(1, 25), 8u);
  EXPECT_EQ(drawn.grid.at(0, 25), 0u);
}

TEST_F(SelectionTest, ARightLabelOfFortyRunsPastTheEdge) {
  page(0, {"--options--", "--options--", "10", "1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789wxyz"});
  const Frame frame = draw(0).frame;
  EXPECT_EQ(text_at(frame, 45, 10, 36), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(text_at(frame, 1, 11, 4), "wxyz");
  EXPECT_EQ(frame.at(1, 11).attribute, kYellowOnBlack);
}

TEST_F(SelectionTest, FootersFollowThePage) {
  const std::string footers[] = {kPage0Footer, kPage1Footer, kPage2Footer};
  for (int number = 0; number < kSelectionPages; ++number) {
    page(number, {"--options--", "3", "1", "Only"});
    const Frame frame = draw(number).frame;
    EXPECT_EQ(text_at(frame, 6, 23, 70), footers[number]) << "page " << number;
    EXPECT_EQ(text_at(frame, 6, 24, 70), kKeyFooter) << "page " << number;
    EXPECT_EQ(text_at(frame, 1, 23, 5), "     ") << "page " << number;
  }
}

TEST_F(SelectionTest, OnlyTheFirstStringOfAnItemCanMarkASection) {
  page(0, {"--options-",                  // ten characters: an item of section 0
           "1", "Stays free",             //
           "--options--",                 //
           "5", "1", "--options--",       // a label, not a marker: still the left column
           "6", "2", "Left six",          //
           "--options--", "--options--",  // the second stays in the right column
           "7", "4", "Right seven"});
  const Drawn drawn = draw(0);
  // "1" as the row and "--options-" as column 0: the place is off the screen.
  EXPECT_EQ(text_at(drawn.frame, 1, 2, 10), "Stays free");
  EXPECT_EQ(text_at(drawn.frame, 5, 5, 11), "--options--");
  EXPECT_EQ(drawn.grid.at(0, 5), 1u);
  EXPECT_EQ(drawn.grid.at(0, 6), 2u);
  EXPECT_EQ(drawn.grid.at(1, 7), 4u);
  EXPECT_EQ(text_at(drawn.frame, 45, 7, 11), "Right seven");
}

TEST_F(SelectionTest, ALongStringIsCutAndTheNextStaysInStep) {
  page(0, {"--options--", "3", "1", std::string(40, 'a') + "TAIL", "4", "2", "Next"});
  const Drawn drawn = draw(0);
  EXPECT_EQ(text_at(drawn.frame, 5, 3, 40), std::string(40, 'a'));
  EXPECT_EQ(text_at(drawn.frame, 1, 4, 4), "    ");  // the cut label does not wrap on
  EXPECT_EQ(text_at(drawn.frame, 5, 4, 4), "Next");
  EXPECT_EQ(drawn.grid.at(0, 4), 2u);
}

// Rows 0, 26, -1 and a number that is no row have no cell: the value is
// never stored, and no arrow is drawn for it even when its bits are wanted.
TEST_F(SelectionTest, AnOptionOffTheGridKeepsNoValue) {
  for (const char* row : {"0", "26", "-1", "32767", "-32768", "abc"}) {
    page(0, {"--options--", "3", "2", "On the grid", row, "1", "Off", "--options--", row, "1",
             "Off right"});
    const Drawn drawn = draw(0, Criteria{{1, 0, 0}});
    ASSERT_EQ(drawn.status, 0) << row;
    OptionGrid expected;
    expected.at(0, 3) = 2;
    EXPECT_EQ(drawn.grid.values, expected.values) << row;
    // The labels land where the cursor was left: after the previous label.
    EXPECT_EQ(text_at(drawn.frame, 5, 3, 23), "On the gridOffOff right") << row;
    EXPECT_EQ(drawn.frame.at(16, 3).attribute, kYellowOnBlack) << row;
    EXPECT_EQ(text_at(drawn.frame, 28, 3, 3), "   ") << row;
  }
}

TEST_F(SelectionTest, APageCutInsideAnItemDropsIt) {
  const std::string whole =
      store_string("--options--") + store_string("3") + store_string("1") + store_string("Kept");
  const std::string row = store_string("5");
  const std::string value = store_string("2");
  const std::string label = store_string("Dropped");
  const std::vector<std::pair<const char*, std::string>> cuts = {
      {"after the row", whole + row},
      {"after the value", whole + row + value},
      {"inside the label", whole + row + value + label.substr(0, 4)},
      {"before the label's NUL", whole + row + value + label.substr(0, label.size() - 1)},
      {"inside the row", whole + row.substr(0, 1)},
  };
  for (const auto& [where, bytes] : cuts) {
    dir_.write_raw("select.0", bytes);
    const Drawn drawn = draw(0);
    ASSERT_EQ(drawn.status, 0) << where;
    EXPECT_EQ(text_at(drawn.frame, 5, 3, 4), "Kept") << where;
    EXPECT_EQ(drawn.grid.at(0, 3), 1u) << where;
    EXPECT_EQ(trimmed_row(drawn.frame, 5), "") << where;
    EXPECT_EQ(drawn.grid.at(0, 5), 0u) << where;
    EXPECT_EQ(text_at(drawn.frame, 6, 23, 70), kPage0Footer) << where;
  }
}

TEST_F(SelectionTest, OptionSelectedKnowsOnlyThreePages) {
  HeadlessFrontend frontend({});
  PcConsole console(frontend);
  Session session(console, DataDirectory(dir_.path()));
  session.criteria.wanted = {1, 6, 0x80000000u};
  OptionGrid grid;
  grid.at(0, 1) = 3;
  grid.at(1, 25) = 0x80000004u;
  EXPECT_TRUE(option_selected(session, 0, 1, 0, grid));
  EXPECT_TRUE(option_selected(session, 0, 1, 1, grid));
  EXPECT_FALSE(option_selected(session, 0, 1, 2, grid));
  EXPECT_TRUE(option_selected(session, 1, 25, 2, grid));
  EXPECT_FALSE(option_selected(session, 0, 2, 1, grid));  // an empty cell
  EXPECT_FALSE(option_selected(session, 0, 1, 3, grid));
  EXPECT_FALSE(option_selected(session, 0, 1, -1, grid));
}

TEST_F(SelectionTest, AMissingPageFileShowsTheMissingFileScreen) {
  dir_.remove("select.0");
  const Drawn drawn = draw(0);
  EXPECT_EQ(drawn.status, -1);
  EXPECT_EQ(text_at(drawn.frame, 33, 2, 16), "FILE READ ERROR!");
  EXPECT_EQ(text_at(drawn.frame, 23, 10, 37), "Press any key to return to main menu.");
  EXPECT_EQ(trimmed_row(drawn.frame, 23), "");
}

// Three pages whose options sit on different rows, for the marker's moves.
//   page 0: left 5, 9, 20; right 5, 12
//   page 1: left 9, 15;    right 3
//   page 2: left 20;       right 2
class SelectionKeysTest : public SelectionTest {
 protected:
  SelectionKeysTest() {
    page(0, {"--options--", "5", "1", "L5", "9", "2", "L9", "20", "4", "L20", "--options--", "5",
             "8", "R5", "12", "16", "R12"});
    page(1, {"--options--", "9", "1", "L9", "15", "2", "L15", "--options--", "3", "4", "R3"});
    page(2, {"--options--", "20", "1", "L20", "--options--", "2", "2", "R2"});
  }
};

TEST_F(SelectionKeysTest, MarkerMoves) {
  struct Case {
    const char* name;
    KeyScript keys;
    Place expected;
  };
  const std::vector<Case> cases = {
      {"start on the top-most left option", KeyScript{}, {0, 5, 0}},
      {"down", KeyScript{}.key(keys::kDown), {0, 9, 0}},
      {"down wraps past row 25", KeyScript{}.repeat(3, keys::kDown), {0, 5, 0}},
      {"up wraps past row 1", KeyScript{}.key(keys::kUp), {0, 20, 0}},
      {"up and down keep their column", KeyScript{}.key(keys::kRight).key(keys::kDown), {0, 12, 1}},
      {"right column wraps", KeyScript{}.key(keys::kRight).repeat(2, keys::kDown), {0, 5, 1}},
      {"right to an option", KeyScript{}.key(keys::kRight), {0, 5, 1}},
      {"left from the left column crosses over", KeyScript{}.key(keys::kLeft), {0, 5, 1}},
      {"left back", KeyScript{}.key(keys::kRight).key(keys::kLeft), {0, 5, 0}},
      {"right to no option stays", KeyScript{}.key(keys::kDown).key(keys::kRight), {0, 9, 0}},
      {"home: row 25 right, up to an option", KeyScript{}.key(keys::kHome), {0, 12, 1}},
      {"end: row 1 left, down to an option",
       KeyScript{}.key(keys::kHome).key(keys::kEnd),
       {0, 5, 0}},
      {"pgdn steps down when the place is empty", KeyScript{}.key(keys::kPgDn), {1, 9, 0}},
      {"pgdn keeps an occupied place", KeyScript{}.key(keys::kDown).key(keys::kPgDn), {1, 9, 0}},
      {"pgdn steps down in the right column",
       KeyScript{}.key(keys::kRight).key(keys::kPgDn),
       {1, 3, 1}},
      {"pgdn to the last page", KeyScript{}.repeat(2, keys::kPgDn), {2, 20, 0}},
      {"pgdn on the last page does nothing", KeyScript{}.repeat(4, keys::kPgDn), {2, 20, 0}},
      {"pgup on the first page does nothing", KeyScript{}.key(keys::kPgUp), {0, 5, 0}},
      {"pgup keeps an occupied place", KeyScript{}.key(keys::kPgDn).key(keys::kPgUp), {0, 9, 0}},
      {"pgup steps up when the place is empty",
       KeyScript{}.key(keys::kPgDn).key(keys::kDown).key(keys::kPgUp),
       {0, 9, 0}},
      {"home on a page whose right column is short",
       KeyScript{}.key(keys::kPgDn).key(keys::kHome),
       {1, 3, 1}},
      {"keypad digits typed as they are", KeyScript{}.text("26"), {0, 9, 0}},
      {"other keys do nothing", KeyScript{}.text("xQ\t").key(0).key(0x3B), {0, 5, 0}},
  };
  for (const Case& c : cases) {
    const Run result = run(KeyScript(c.keys).key(13));
    ASSERT_TRUE(result.left) << c.name;
    // The screen at the Enter read shows the marker after the last move.
    EXPECT_EQ(marker_place(result.waits.back()), c.expected) << c.name;
  }
}

TEST_F(SelectionKeysTest, TheOldMarkerIsRepaintedInTheArrowColour) {
  const Run result = run(KeyScript{}.key(' ').key(keys::kDown).key(keys::kDown).key(13));
  ASSERT_TRUE(result.left);
  EXPECT_EQ(result.criteria.wanted[0], 1u);
  // After Space the marker on the chosen option turns white.
  const Frame& chosen = result.waits[1];
  EXPECT_EQ(text_at(chosen, 2, 5, 3), "-->");
  EXPECT_EQ(chosen.at(2, 5).attribute, kWhiteOnBlack);
  // Leaving a chosen option leaves a light red arrow; leaving an unchosen one blanks it.
  const Frame& last = result.waits.back();
  EXPECT_EQ(text_at(last, 2, 5, 3), "-->");
  EXPECT_EQ(last.at(2, 5).attribute, kLightRedOnBlack);
  EXPECT_EQ(text_at(last, 2, 9, 3), "   ");
  EXPECT_EQ(last.at(2, 9).attribute, kLightRedOnBlack);
  EXPECT_EQ(text_at(last, 2, 20, 3), "-->");
  EXPECT_EQ(last.at(2, 20).attribute, kLightGreenOnBlack);
  // The cursor is parked top-left after every move.
  EXPECT_EQ(last.cursor_column, 1);
  EXPECT_EQ(last.cursor_row, 1);
}

TEST_F(SelectionKeysTest, SpaceTogglesTheBitsOfThePageShown) {
  const Run result =
      run(KeyScript{}.key(' ').key(keys::kRight).key(' ').key(keys::kPgDn).key(' ').key(13),
          Criteria{{0, 0, 0x100}});
  ASSERT_TRUE(result.left);
  EXPECT_EQ(result.criteria.wanted[0], 1u | 8u);
  EXPECT_EQ(result.criteria.wanted[1], 4u);  // page 1 row 3 right, stepped to from row 5
  EXPECT_EQ(result.criteria.wanted[2], 0x100u);

  const Run twice = run(KeyScript{}.key(' ').key(' ').key(13));
  EXPECT_EQ(twice.criteria.wanted[0], 0u);
  EXPECT_EQ(live_marker(twice.waits.back()), std::make_pair(5, 0));
  EXPECT_EQ(twice.waits.back().at(2, 5).attribute, kLightGreenOnBlack);
}

// A page change leaves nothing of the old marker to repaint: the old place
// on the new page may hold the new page's own text.
TEST_F(SelectionKeysTest, APageChangeRepaintsNoOldPlace) {
  page(1,
       {"42", "5", "Page one text", "--options--", "9", "1", "L9", "--options--", "3", "4", "R3"});
  const Run result = run(KeyScript{}.key(' ').key(keys::kRight).key(' ').key(keys::kPgDn).key(13));
  const Frame& shown = result.waits.back();
  EXPECT_EQ(marker_place(shown), (Place{1, 3, 1}));
  EXPECT_EQ(text_at(shown, 42, 5, 13), "Page one text");
  EXPECT_EQ(shown.at(42, 5).attribute, kLightCyanOnBlack);
}

TEST_F(SelectionTest, SpaceWithSharedBitsKeepsTheOptionChosen) {
  page(0, {"--options--", "7", "3", "Both bits"});
  const Run result = run(KeyScript{}.key(' ').key(13), Criteria{{1, 0, 0}});
  EXPECT_EQ(result.criteria.wanted[0], 2u);
  const Frame& first = result.waits.front();
  EXPECT_EQ(first.at(2, 7).attribute, kWhiteOnBlack);  // chosen through bit 0
  const Frame& after = result.waits.back();
  EXPECT_EQ(text_at(after, 2, 7, 3), "-->");
  EXPECT_EQ(after.at(2, 7).attribute, kWhiteOnBlack);  // still chosen through bit 1
}

TEST_F(SelectionKeysTest, WaysOut) {
  const Criteria chosen{{1, 2, 4}};
  struct Case {
    const char* name;
    KeyScript keys;
    bool leaves;
    Criteria expected;
  };
  const std::vector<Case> cases = {
      {"Enter keeps the choices", KeyScript{}.key(' ').key(13), true, {{0, 2, 4}}},
      {"Esc clears every page", KeyScript{}.key(27), true, {}},
      {"q clears every page", KeyScript{}.key('q'), true, {}},
      {"Ctrl-C clears every page", KeyScript{}.key(3), true, {}},
      {"Alt-F10 clears every page", KeyScript{}.key(0).key(0x71), true, {}},
      {"Q is no way out", KeyScript{}.key('Q'), false, chosen},
  };
  for (const Case& c : cases) {
    const Run result = run(c.keys, chosen);
    EXPECT_EQ(result.left, c.leaves) << c.name;
    EXPECT_EQ(result.criteria.wanted, c.expected.wanted) << c.name;
  }
}

TEST_F(SelectionTest, AMissingFirstPageLeavesAtOnce) {
  dir_.remove("select.0");
  const Run result = run(KeyScript{}.key('x'), Criteria{{1, 2, 3}});
  EXPECT_TRUE(result.left);
  ASSERT_EQ(result.waits.size(), 1u);  // the one key of the missing-file screen
  EXPECT_EQ(text_at(result.waits[0], 23, 10, 37), "Press any key to return to main menu.");
  EXPECT_EQ(result.criteria.wanted, (Criteria{{1, 2, 3}}.wanted));
}

TEST_F(SelectionKeysTest, AMissingNextPageLeavesAfterOneKeyKeepingTheChoices) {
  dir_.remove("select.2");
  const Run result =
      run(KeyScript{}.key(' ').key(keys::kPgDn).key(' ').key(keys::kPgDn).key(keys::kDown));
  EXPECT_TRUE(result.left);
  EXPECT_EQ(result.criteria.wanted, (Criteria{{1, 1, 0}}.wanted));
  EXPECT_EQ(text_at(result.last, 23, 10, 37), "Press any key to return to main menu.");
  // Down's first byte answers the missing-file screen; its scan code is never read.
  EXPECT_EQ(result.waits.size(), 5u);
}

// Space right away toggles the option the marker starts on. (A marker on
// row 1 is never seen: parking the cursor clears that row.)
TEST_F(SelectionTest, TheMarkerStartsOnTheTopMostOption) {
  struct Case {
    const char* name;
    std::vector<std::string> strings;
    std::uint32_t start_value;
  };
  const std::vector<Case> cases = {
      {"left column", {"--options--", "9", "1", "L9", "4", "2", "L4"}, 2},
      {"left before a higher right option",
       {"--options--", "20", "1", "L20", "--options--", "1", "2", "R1"},
       1},
      {"right column from row 1 when the left is empty",
       {"--options--", "--options--", "5", "1", "R5", "1", "2", "R1"},
       2},
      {"no option at all", {"1", "1", "Only text"}, 0},
  };
  for (const Case& c : cases) {
    page(0, c.strings);
    const Run result = run(KeyScript{}.key(' ').key(13));
    EXPECT_EQ(result.criteria.wanted[0], c.start_value) << c.name;
  }
}

// A left column with no option: the marker starts on the right column's
// first option, and every search that finds its column empty crosses over.
TEST_F(SelectionTest, SearchesCrossToTheOtherColumnWhenOneIsEmpty) {
  page(0, {"--options--", "--options--", "8", "1", "R8", "17", "2", "R17"});
  page(1, {"--options--", "4", "4", "L4", "--options--"});
  struct Case {
    const char* name;
    KeyScript keys;
    Place expected;
  };
  const std::vector<Case> cases = {
      {"start", KeyScript{}, {0, 8, 1}},
      {"end finds the left column empty", KeyScript{}.key(keys::kEnd), {0, 8, 1}},
      {"down", KeyScript{}.key(keys::kDown), {0, 17, 1}},
      {"left finds nothing", KeyScript{}.key(keys::kLeft), {0, 8, 1}},
      {"pgdn from the right column", KeyScript{}.key(keys::kPgDn), {1, 4, 0}},
      {"home on a page with no right column",
       KeyScript{}.key(keys::kPgDn).key(keys::kHome),
       {1, 4, 0}},
      {"pgup from a row below both options",
       KeyScript{}.key(keys::kPgDn).key(keys::kPgUp),
       {0, 17, 1}},
  };
  for (const Case& c : cases) {
    const Run result = run(KeyScript(c.keys).key(13));
    ASSERT_TRUE(result.left) << c.name;
    EXPECT_EQ(marker_place(result.waits.back()), c.expected) << c.name;
  }
}

TEST_F(SelectionTest, APageWithoutOptionsHasNoMarker) {
  page(0, {"10", "5", "Nothing to choose here", "--options--", "6", "0", "Value zero"});
  page(1, {"--options--", "--options--", "25", "8", "R25"});
  const Run result = run(KeyScript{}
                             .key(' ')
                             .key(keys::kUp)
                             .key(keys::kDown)
                             .key(keys::kLeft)
                             .key(keys::kRight)
                             .key(keys::kHome)
                             .key(' ')
                             .key(keys::kEnd)
                             .key(' ')
                             .key(keys::kPgDn)
                             .key(13),
                         Criteria{{0x40, 0, 0}});
  ASSERT_TRUE(result.left);
  EXPECT_EQ(result.criteria.wanted[0], 0x40u);
  for (std::size_t i = 0; i + 1 < result.waits.size(); ++i) {
    const Frame& frame = result.waits[i];
    EXPECT_EQ(live_marker(frame).first, 0) << "wait " << i;
    EXPECT_EQ(text_at(frame, 2, 6, 3), "   ") << "wait " << i;
    EXPECT_EQ(text_at(frame, 10, 5, 22), "Nothing to choose here") << "wait " << i;
  }
  // The next page's only option takes the marker.
  EXPECT_EQ(marker_place(result.waits.back()), (Place{1, 25, 1}));
}

}  // namespace
}  // namespace bbsdir
