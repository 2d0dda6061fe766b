// What a probed directory shows: a board's last check on its detail screen,
// the option "Answered at last check" beside the connection options and the
// intro's count, all composed from boards held in memory. Boards never
// called show none of it.
#include <gtest/gtest.h>

#include "formats/criteria.h"
#include "formats/data_names.h"
#include "tools/composer/directory_screens.h"
#include "tools/composer/directory_tree.h"
#include "tools/listing/last_check.h"

namespace bbsdir::testing {
namespace {

using tools::Board;
using tools::ImportedBoard;
using tools::page_path;
using tools::screen_path;
using tools::Service;
using tools::ServiceCheck;

constexpr const char* kChecked = "2026-12-13T07:40:12Z";

ServiceCheck check_of(std::string outcome, int connect_ms = 0, std::string last_answered = "",
                      std::string error = "") {
  ServiceCheck check;
  check.checked = kChecked;
  check.outcome = std::move(outcome);
  check.connect_ms = connect_ms;
  check.last_answered = std::move(last_answered);
  check.error = std::move(error);
  return check;
}

// Gives each check its own telnet service on one host, with ports counting up from 23, so three
// checks give services on ports 23, 24 and 25, and an index into checks is also an index into
// board.services. An empty list gives a board with no services at all.
Board board_with(std::string name, std::vector<ServiceCheck> checks) {
  Board board;
  board.name = std::move(name);
  int port = 23;
  // checks is taken by value, so moving each check out of it leaves the caller's vector as it was.
  for (ServiceCheck& check : checks) {
    Service service("telnet", "bbs.example.org", port++);
    service.check = std::move(check);
    board.services.push_back(std::move(service));
  }
  return board;
}

TEST(LastCheck, TextSaysWhatTheCheckFound) {
  struct Case {
    ServiceCheck check;
    std::string text;
  };
  // Each outcome has its own wording, and a zero connect time or an empty field drops its part, as
  // the two "no answer" cases show. A "closed" check is written as closed at once whatever its
  // connect time. The last case fills ServiceCheck by position (check time, outcome, error,
  // connect time, last answered, software, login screen), so reordering those members changes what
  // it tests; its check time cannot be read, so the day and its colon go and only the outcome is
  // left.
  const Case cases[] = {
      {check_of("answered", 84, "2026-12-13"), "13 Dec 2026: answered in 84 ms"},
      {check_of("no answer", 0, "2026-09-02"), "13 Dec 2026: no answer (last answered 2 Sep 2026)"},
      {check_of("no answer"), "13 Dec 2026: no answer"},
      {check_of("refused"), "13 Dec 2026: refused"},
      {check_of("name not found"), "13 Dec 2026: name not found"},
      {check_of("closed", 3), "13 Dec 2026: closed at once"},
      {check_of("error", 0, "", "connection reset"), "13 Dec 2026: error: connection reset"},
      {check_of("error"), "13 Dec 2026: error"},
      {check_of("not checked"), "13 Dec 2026: not checked"},
      // A boards.json edited by hand: dates it cannot read are left out.
      {ServiceCheck{"yesterday", "refused", "", 0, "soon", "", ""}, "refused"},
  };
  // Streaming the outcome makes a failure say which case broke.
  for (const Case& c : cases)
    EXPECT_EQ(tools::last_check_text(c.check), c.text) << c.check.outcome;
}

TEST(LastCheck, DayTextTakesOnlyWholeDates) {
  // Only a four-digit year with two-digit month and day, alone or followed by "T" and a time,
  // gives text, and a day of 02 is written as 2. An out-of-range month, single-digit parts, a
  // space before the time, letters or an empty string all give an empty string.
  const std::pair<std::string, std::string> cases[] = {
      {"2026-12-13T07:40:12Z", "13 Dec 2026"},
      {"2026-01-02", "2 Jan 2026"},
      {"2026-13-01", ""},
      {"2026-00-10", ""},
      {"2026-1-2", ""},
      {"2026-12-13 07:40", ""},
      {"", ""},
      {"abcd-ef-gh", ""},
  };
  for (const auto& [date, text] : cases)
    EXPECT_EQ(tools::day_text(date), text) << date;
}

TEST(LastCheck, BestServiceIsTheQuickestThatAnsweredElseTheLastToAnswer) {
  struct Case {
    std::vector<ServiceCheck> checks;
    std::size_t best;  // index into checks
  };
  // The quickest answer wins, and on a tie the first service listed keeps it. Where nothing
  // answered, every case here expects the second service, even in the third case, where the
  // second's last-answered day is the earlier one.
  const Case cases[] = {
      {{check_of("no answer"), check_of("answered", 90), check_of("answered", 40)}, 2},
      {{check_of("answered", 40), check_of("answered", 40)}, 0},
      {{check_of("no answer", 0, "2026-01-01"), check_of("refused", 0, "2025-01-01")}, 1},
      {{check_of("no answer", 0, "2025-01-01"), check_of("no answer", 0, "2026-03-01")}, 1},
      {{check_of("not checked"), check_of("name not found")}, 1},
      {{check_of("error"), check_of("closed")}, 1},
  };
  for (const Case& c : cases) {
    const Board board = board_with("B", c.checks);
    ASSERT_NE(tools::best_check(board), nullptr);
    // Comparing addresses checks that best_check points into the board itself and not at a copy;
    // the ASSERT before it keeps the failure message from dereferencing a null result.
    EXPECT_EQ(tools::best_check(board), &board.services[c.best].check)
        << tools::last_check_text(*tools::best_check(board));
  }
  Board never = board_with("B", {check_of("answered")});
  // A default-built check counts as never made, so a board that has a service but no check gets a
  // null best check and both predicates false.
  never.services[0].check = ServiceCheck{};
  EXPECT_EQ(tools::best_check(never), nullptr);
  EXPECT_FALSE(tools::was_checked(never));
  EXPECT_FALSE(tools::answered_at_last_check(never));
}

class ComposedCheck : public ::testing::Test {
 protected:
  // Composes the whole directory from boards held in memory and keeps the category plan, so the
  // tests can look up options, groups and each board's bits.
  tools::SourceTree compose(const std::vector<Board>& boards) {
    std::vector<ImportedBoard> imported;
    for (const Board& board : boards)
      imported.push_back(ImportedBoard{board, "list.csv:" + std::to_string(imported.size() + 2)});
    tools::Diagnostics diagnostics;
    tools::ImportSummary summary;
    tools::SourceTree tree =
        tools::compose_tree(imported, tools::default_layout(), "2026-12-01", diagnostics, summary);
    // plan_ is replaced on every call, so option and group_holding only ever see the most recent
    // compose.
    plan_ = summary.categories;
    return tree;
  }
  // Searches every group in order and returns the first option with that label, or null when no
  // group has it; a null result is how the tests see an option that was left out.
  const tools::CategoryOption* option(const std::string& label) const {
    for (const tools::CategoryGroup& group : plan_.groups)
      for (const tools::CategoryOption& option : group.options)
        if (option.label == label) return &option;
    return nullptr;
  }
  // The same search as option, returning the group that holds the label, so a test can check its
  // facet or its other options.
  const tools::CategoryGroup* group_holding(const std::string& label) const {
    for (const tools::CategoryGroup& group : plan_.groups)
      for (const tools::CategoryOption& option : group.options)
        if (option.label == label) return &group;
    return nullptr;
  }
  // A path missing from the tree gives an empty string instead of throwing, so a find on it simply
  // gives npos.
  static std::string text(const tools::SourceTree& tree, const std::string& path) {
    const auto found = tree.texts.find(path);
    return found == tree.texts.end() ? std::string() : found->second;
  }

  tools::CategoryPlan plan_;
};

TEST_F(ComposedCheck, DetailScreenIntroAndOptionShowTheChecks) {
  // Four boards: one that answered, one that did not but once had, one refused on its first
  // service and answered on its second, and one with no services.
  const tools::SourceTree tree =
      compose({board_with("Quick", {check_of("answered", 84, "2026-12-13")}),
               board_with("Gone Quiet", {check_of("no answer", 0, "2026-09-02")}),
               board_with("Two Ways", {check_of("refused"), check_of("answered", 12)}),
               board_with("Never Called", {})});
  // Two Ways shows 12 ms from its second service, because best_check takes the service that
  // answered over the one that refused.
  const std::pair<const char*, const char*> details[] = {
      {"details/quick.txt", "13 Dec 2026: answered in 84 ms"},
      {"details/gone-quiet.txt", "13 Dec 2026: no answer (last answered 2 Sep 2026)"},
      {"details/two-ways.txt", "13 Dec 2026: answered in 12 ms"},
  };
  for (const auto& [path, line] : details) {
    const std::string detail = text(tree, path);
    // The screen text holds a literal backslash and "e" rather than an escape byte, so the
    // expected line is built with "\\e".
    EXPECT_NE(detail.find("Last check ....... \\e[1;37m" + std::string(line) + "\\e[0m\n"),
              std::string::npos)
        << detail;
    // One line a board, whatever the number of services.
    EXPECT_EQ(detail.find("Last check"), detail.rfind("Last check")) << detail;
  }
  // A board with no services gets no Last check line at all.
  EXPECT_EQ(text(tree, "details/never-called.txt").find("Last check"), std::string::npos);

  const std::string intro = text(tree, screen_path(kIntroName));
  // Quick and Two Ways answered, so the count is 2; Gone Quiet's earlier answer does not count.
  EXPECT_NE(intro.find("4 boards to call today, 2 answered at last check"), std::string::npos)
      << intro;
  // Beside the connection options, counting the boards that answered.
  const tools::CategoryOption* answered = option(tools::kAnsweredAtLastCheck);
  ASSERT_NE(answered, nullptr);
  EXPECT_EQ(answered->boards, 2);
  EXPECT_EQ(group_holding(tools::kAnsweredAtLastCheck)->facet, tools::Facet::kConnection);
  EXPECT_EQ(answered->page, 0);
  // The default layout puts connections in page 1's third group.
  EXPECT_TRUE((kPage0Groups[2] >> answered->bit) & 1u);
  // board_bits[b][0] holds page 0's bits for board b in the order the boards were passed, so only
  // Quick (0) and Two Ways (2) carry the option's bit.
  const std::uint32_t bit = 1u << answered->bit;
  const std::vector<bool> picked = {true, false, true, false};
  for (std::size_t b = 0; b < picked.size(); ++b)
    EXPECT_EQ((plan_.board_bits[b][0] & bit) != 0, picked[b]) << b;
  // The page lists the label with a leading space and ends its line with a newline.
  EXPECT_NE(text(tree, page_path(0)).find(" Answered at last check\n"), std::string::npos);
}

TEST_F(ComposedCheck, BoardsNeverCalledShowNothingOfIt) {
  // Neither board has a service, so neither was ever checked.
  const tools::SourceTree tree = compose({board_with("Quick", {}), board_with("Slow", {})});
  EXPECT_EQ(option(tools::kAnsweredAtLastCheck), nullptr);
  // With nothing checked, two spaces follow the count in place of the answered clause.
  EXPECT_NE(text(tree, screen_path(kIntroName)).find("2 boards to call today  "),
            std::string::npos);
  for (const auto& [path, contents] : tree.texts)
    EXPECT_EQ(contents.find("nswered"), std::string::npos) << path;
}

TEST_F(ComposedCheck, AFullConnectionGroupMakesRoomForTheOption) {
  // Seven kinds of connection for the group's five bits: the option takes
  // the place of one, and "Other connections" holds the rest.
  std::vector<Board> boards;
  // Each board is named after its protocol, so every name and its detail path are distinct.
  for (const char* protocol : {"telnet", "ssh", "rlogin", "telnets", "raw", "modem", "gopher"}) {
    Board board = board_with(protocol, {check_of("answered", 5)});
    // board_with always makes telnet services, so the protocol is overwritten to give seven
    // connection kinds.
    board.services[0].protocol = protocol;
    boards.push_back(board);
  }
  // The first board is refused, so six of the seven answered, which is the count expected below.
  boards[0].services[0].check.outcome = "refused";
  compose(boards);
  const tools::CategoryGroup* group = group_holding(tools::kAnsweredAtLastCheck);
  ASSERT_NE(group, nullptr);
  // The group still has five options, with the answered option last and "Other connections" just
  // before it.
  EXPECT_EQ(group->options.size(), 5u);
  EXPECT_EQ(group->options.back().label, tools::kAnsweredAtLastCheck);
  EXPECT_EQ(group->options.back().boards, 6);
  EXPECT_EQ(group->options[group->options.size() - 2].label, "Other connections");
}

TEST_F(ComposedCheck, SoftwareTheChecksFoundFillsWhatTheListLeftEmpty) {
  Board found = board_with("Found", {check_of("answered", 5)});
  // This board lists no software, so what its check found is shown and counted.
  found.services[0].check.software = "Synchronet 3.19";
  Board listed = board_with("Listed", {check_of("answered", 5)});
  listed.software = "Mystic BBS 1.12";
  // Here the listed software wins over what the check found, so only Found counts under the option
  // for its check's software, giving 1.
  listed.services[0].check.software = "Synchronet 3.20";
  const tools::SourceTree tree = compose({found, listed});
  EXPECT_NE(text(tree, "details/found.txt").find("Software ......... \\e[1;37mSynchronet 3.19"),
            std::string::npos)
      << text(tree, "details/found.txt");
  EXPECT_NE(text(tree, "details/listed.txt").find("Mystic BBS 1.12"), std::string::npos);
  ASSERT_NE(option("Synchronet"), nullptr);
  EXPECT_EQ(option("Synchronet")->boards, 1);
  EXPECT_EQ(group_holding("Synchronet")->facet, tools::Facet::kSoftware);
}

TEST(IntroCount, GivesWayWhereTheBoxIsTooNarrow) {
  struct Case {
    tools::DirectoryFacts facts;
    std::string line;
  };
  // Facts are filled by position: two strings, then boards, new, gone and answered; -1 for new and
  // gone leaves them out. At the widest numbers "answered at last check" shrinks to "answered", a
  // count of 1 gives "board", and a zero gone is still shown.
  const Case cases[] = {
      {{"", "", 120, -1, -1, 97}, "120 boards to call today, 97 answered at last check"},
      {{"", "", 120, 5, 3, 97}, "120 boards, 5 new, 3 gone, 97 answered at last check"},
      {{"", "", 32767, 32767, 32767, 32767}, "32767 boards, 32767 new, 32767 gone, 32767 answered"},
      {{"", "", 1, 1, 0, 0}, "1 board to call today, 1 new, 0 gone, 0 answered at last check"},
  };
  for (const Case& c : cases) {
    // The whole line, inside the box.
    const std::string intro = tools::render_intro(c.facts);
    const std::size_t at = intro.find(c.line);
    ASSERT_NE(at, std::string::npos) << intro;
    // After the line comes either padding or the box's right border, written as a literal colour
    // escape and then the border character, so the line fits inside the box.
    EXPECT_TRUE(intro.substr(at + c.line.size()).starts_with(" ") ||
                intro.substr(at + c.line.size()).starts_with("\\e[1;33;44m\u2551"))
        << intro;
  }
}

}  // namespace
}  // namespace bbsdir::testing
