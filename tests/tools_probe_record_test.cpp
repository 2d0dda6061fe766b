// What a probe writes into the boards from its calls' results.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/listing/login_files.h"
#include "tools/probe/check_record.h"

namespace bbsdir::testing {
namespace {

using tools::CallResult;
using tools::Listing;

// A full UTC timestamp; the checks keep all of it, and last_answered keeps only its date part.
constexpr const char* kToday = "2026-12-13T07:40:12Z";

// Builds one board with a single telnet service that carries `previous` as its earlier check.
Listing one_board(const std::string& software, tools::ServiceCheck previous = {}) {
  Listing listing;
  tools::Board board;
  board.name = "Harbor Lights";
  board.detail = "harbor-lights";
  board.software = software;
  board.services.emplace_back("telnet", "127.0.0.1", 2301);
  board.services.back().check = std::move(previous);
  listing.boards.push_back(board);
  return listing;
}

CallResult answered(const std::string& screen) {
  // An answered call with a 12 ms connect time and `screen` as the login screen.
  return {"answered", "", 12, screen, ""};
}

// Used where no earlier login screen should be read back.
std::optional<std::string> no_earlier_screen(const std::string&) {
  return std::nullopt;
}

TEST(ProbeRecord, AnAnsweringServiceGetsItsCheckAndLoginScreen) {
  Listing listing = one_board("");
  const auto files =
      tools::record_checks(listing, {answered("Mystic BBS v1.12\r\n")}, kToday, no_earlier_screen);
  const tools::ServiceCheck& check = listing.boards[0].services[0].check;
  EXPECT_EQ(check.checked, kToday);
  EXPECT_EQ(check.outcome, "answered");
  EXPECT_EQ(check.connect_ms, 12);
  EXPECT_EQ(check.last_answered, "2026-12-13");
  EXPECT_EQ(check.software, "Mystic");
  // The path comes from the board's detail name, and the screen's bytes are returned under that
  // same path for writing.
  EXPECT_EQ(check.login_screen, "logins/harbor-lights.ans");
  EXPECT_EQ(files.at("logins/harbor-lights.ans"), "Mystic BBS v1.12\r\n");
  EXPECT_EQ(listing.boards[0].software, "Mystic");
}

// The list's software is kept; software an earlier check found is not.
TEST(ProbeRecord, SoftwareFoundFillsOnlyWhatTheListLeftEmpty) {
  tools::ServiceCheck earlier;
  earlier.software = "Mystic";
  const struct {
    std::string software;
    tools::ServiceCheck previous;
    std::string kept;
  } cases[] = {
      {"", {}, "Synchronet"},
      {"Wildcat! 5", {}, "Wildcat! 5"},
      {"Mystic", earlier, "Synchronet"},
  };
  for (const auto& c : cases) {
    Listing listing = one_board(c.software, c.previous);
    tools::record_checks(listing, {answered("Synchronet BBS")}, kToday, no_earlier_screen);
    EXPECT_EQ(listing.boards[0].software, c.kept) << c.software;
  }
}

// A board gone quiet keeps the day it last answered and its last screen.
TEST(ProbeRecord, AServiceThatDoesNotAnswerKeepsWhatWasFoundBefore) {
  tools::ServiceCheck earlier;
  earlier.outcome = "answered";
  earlier.last_answered = "2026-09-02";
  earlier.login_screen = "logins/harbor-lights.ans";
  Listing listing = one_board("", earlier);
  // A failed call with a connect time of -1, which is recorded as 0 in the check.
  const auto files =
      tools::record_checks(listing, {{"no answer", "", -1, "", ""}}, kToday,
                           [](const std::string& path) -> std::optional<std::string> {
                             return "old screen of " + path;
                           });
  const tools::ServiceCheck& check = listing.boards[0].services[0].check;
  EXPECT_EQ(check.outcome, "no answer");
  EXPECT_EQ(check.connect_ms, 0);
  EXPECT_EQ(check.last_answered, "2026-09-02");
  EXPECT_EQ(check.login_screen, "logins/harbor-lights.ans");
  // The earlier screen is read back through the callback and returned again, so it stays in the
  // new output.
  EXPECT_EQ(files.at("logins/harbor-lights.ans"), "old screen of logins/harbor-lights.ans");
}

TEST(ProbeRecord, LoginScreenPathsStayInTheLoginsFolder) {
  EXPECT_EQ(tools::login_screen_path("harbor-lights", 0), "logins/harbor-lights.ans");
  // Index 0 gives the plain name; index n above 0 adds n + 1, so 2 gives ".3".
  EXPECT_EQ(tools::login_screen_path("harbor-lights", 2), "logins/harbor-lights.3.ans");
  // A detail name that would leave the folder, or an empty one, falls back to "board".
  EXPECT_EQ(tools::login_screen_path("../../etc/x", 0), "logins/board.ans");
  EXPECT_EQ(tools::login_screen_path("", 0), "logins/board.ans");
  // A name boards.json gives is read only where the rule could have made it.
  for (const char* made : {"logins/harbor-lights.ans", "logins/harbor-lights.3.ans"})
    EXPECT_TRUE(tools::is_login_screen_path(made)) << made;
  // Rejected cases: a path that climbs out, an empty name, an absolute path, the wrong folder or
  // extension, a subfolder, a malformed number part, and a different case of "logins".
  for (const char* other :
       {"logins/../boards.json", "logins/.ans", "/etc/passwd", "boards.txt", "logins/a/b.ans",
        "logins/x..ans", "logins/x.3x.ans", "logins/x.ans.bak", "Logins/x.ans"})
    EXPECT_FALSE(tools::is_login_screen_path(other)) << other;
}

TEST(ProbeRecord, ABoardWithNoAddressCannotBeCalled) {
  Listing listing = one_board("");
  tools::Diagnostics none;
  EXPECT_TRUE(tools::every_board_callable(listing, "boards.json", none));
  // The first board keeps its service but loses that service's address; the copy made next has no
  // services at all, so each board gives one error.
  listing.boards[0].services[0].address = "";
  listing.boards.push_back(listing.boards[0]);
  listing.boards[1].name = "Nowhere";
  listing.boards[1].services.clear();
  tools::Diagnostics diagnostics;
  EXPECT_FALSE(tools::every_board_callable(listing, "boards.json", diagnostics));
  ASSERT_EQ(diagnostics.errors(), 2);
  EXPECT_EQ(diagnostics.all()[0].message, "its telnet service has no address");
  EXPECT_EQ(diagnostics.all()[1].message, "has no address to call");
}

}  // namespace
}  // namespace bbsdir::testing
