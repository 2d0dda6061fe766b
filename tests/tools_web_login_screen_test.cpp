// A probed directory end to end, without the network: boards whose checks
// are written by hand are composed into a source tree with a captured login
// screen beside it, built, and made a web edition with --source. The pages
// show the check on the detail screen, the option and the intro's count, and
// the login screen as cells drawn by the console model, whatever bytes the
// board sent.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tools/composer/directory_tree.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kLoginFile = "logins/harbor.ans";

tools::Board checked_board(std::string name, std::string outcome, std::string login_screen) {
  tools::Board board;
  board.name = std::move(name);
  tools::Service service("telnet", "bbs.example.org", 23);
  service.check.checked = "2026-12-13T07:40:12Z";
  service.check.outcome = std::move(outcome);
  service.check.connect_ms = 84;
  service.check.last_answered = service.check.outcome == "answered" ? "2026-12-13" : "2026-09-02";
  service.check.login_screen = std::move(login_screen);
  board.services.push_back(std::move(service));
  return board;
}

class WebLoginScreen : public ::testing::Test {
 protected:
  // Composes the boards into `tree/`, with `login` as Harbor's captured
  // screen, and builds it into `data/`.
  void compose(const std::string& login, const std::string& harbor_screen = kLoginFile) {
    std::vector<tools::ImportedBoard> boards = {
        {checked_board("Harbor Lights", "answered", harbor_screen), "list:1"},
        {checked_board("Night Owl", "no answer", ""), "list:2"}};
    tools::Diagnostics diagnostics;
    tools::ImportSummary summary;
    const tools::SourceTree tree =
        tools::compose_tree(boards, tools::default_layout(), "2026-12-01", diagnostics, summary);
    std::map<std::string, std::string> files = tree.texts;
    files[kLoginFile] = login;
    write_tree(path("tree"), files);
    const ToolRun build = run_tool({"build", path("tree"), path("data")});
    ASSERT_EQ(build.status, 0) << build.err;
  }
  ToolRun web(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"web", path("data"), path("site"), "--source", path("tree")};
    args.insert(args.end(), more.begin(), more.end());
    return run_tool(args);
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  std::string page(const std::string& name) const {
    return file_text(fs::path(path("site")) / name);
  }

  TempDataDir dir_;
};

// The part of a board page after the detail screen.
std::string login_part(const std::string& html) {
  const std::size_t at = html.find("<section>");
  return at == std::string::npos ? "" : html.substr(at);
}

std::string og_image(const std::string& html) {
  const std::string tag = "og:image\" content=\"";
  const std::size_t at = html.find(tag);
  if (at == std::string::npos) return "";
  const std::size_t from = at + tag.size();
  return html.substr(from, html.find('"', from) - from);
}

TEST_F(WebLoginScreen, PagesShowTheChecksAndTheLoginScreen) {
  compose("\x1b[2J\x1b[1;33mWelcome to Harbor Lights\x1b[0m\r\nLogin: ");
  const ToolRun run = web();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(page("index.html").find("2 boards to call today, 1 answered at last check"),
            std::string::npos);
  EXPECT_NE(page("select-1.html").find("Answered at last check"), std::string::npos);

  const std::string harbor = page("board-0.html");
  EXPECT_NE(harbor.find("Last check ....... </span><span class=\"f15 b0\">13 Dec 2026: answered "
                        "in 84 ms"),
            std::string::npos)
      << harbor;
  const std::string login = login_part(harbor);
  EXPECT_NE(login.find("Login screen at the last check, 13 Dec 2026</h2>"), std::string::npos);
  EXPECT_NE(login.find("<div id=\"login-screen\" class=\"screen\">"), std::string::npos);
  // Drawn by the console model: bright yellow on black, cleared screen.
  EXPECT_NE(login.find("<span class=\"f14 b0\">Welcome to Harbor Lights"), std::string::npos)
      << login;
  // Its picture stands for the board in previews.
  const std::string picture = og_image(harbor);
  EXPECT_TRUE(fs::exists(fs::path(path("site")) / picture)) << picture;

  const std::string owl = page("board-1.html");
  EXPECT_NE(owl.find("13 Dec 2026: no answer (last answered 2 Sep 2026)"), std::string::npos);
  EXPECT_EQ(login_part(owl), "");

  // Without --source the pages show the detail screens alone.
  ASSERT_EQ(run_tool({"web", path("data"), path("site")}).status, 0);
  EXPECT_EQ(login_part(page("board-0.html")), "");
  EXPECT_NE(og_image(page("board-0.html")), picture);
}

TEST_F(WebLoginScreen, WhatABoardSendsReachesThePageOnlyAsCells) {
  const std::string hostile =
      "\x1b]0;owned\x07\x1b[?1049h\x1bP+q\x1b\\<script>alert(1)</script>\x1b[31m\x00\x9b"
      "<img src=x onerror=alert(2)>&amp;\r\n"s;  // whole, past its NUL
  struct Case {
    const char* name;
    std::string sent;
    const char* shown;  // as the page has it; "" for nothing to look for
  } cases[] = {
      {"markup and sequences", hostile, "&lt;script&gt;alert(1)&lt;/script&gt;"},
      // 1 MB of blocks: one screen of 25 rows, and what is past the bytes
      // read is not shown.
      {"flood", hostile + std::string(1 << 20, '\xdb') + "THE END", ""},
  };
  for (const Case& c : cases) {
    compose(c.sent);
    ASSERT_EQ(web({"--no-pictures"}).status, 0) << c.name;
    const std::string html = page("board-0.html");
    const std::string login = login_part(html);
    ASSERT_NE(login, "") << c.name;
    if (*c.shown) {
      EXPECT_NE(login.find(c.shown), std::string::npos) << c.name << login;
    }
    EXPECT_EQ(login.find("<script"), std::string::npos) << c.name;
    EXPECT_EQ(login.find("<img"), std::string::npos) << c.name;
    for (char control : {'\x1b', '\x07', '\x00', '\x9b'})
      EXPECT_EQ(login.find(control), std::string::npos) << c.name << int(control);
    std::size_t rows = 0;
    for (std::size_t at = login.find("class=\"row\""); at != std::string::npos;
         at = login.find("class=\"row\"", at + 1))
      ++rows;
    EXPECT_EQ(rows, 25u) << c.name;
    EXPECT_EQ(login.find("THE END"), std::string::npos) << c.name;
    EXPECT_LT(html.size(), 100'000u) << c.name;
  }
}

TEST_F(WebLoginScreen, ScreensOutsideTheTreeOrGoneAreLeftOut) {
  write_tree(dir_.path(), {{"secret.ans", "SECRET"}});
  for (const std::string& where : {std::string("../secret.ans"), path("secret.ans"),
                                   std::string("logins/missing.ans"), std::string("logins")}) {
    compose("Welcome", where);
    ASSERT_EQ(web({"--no-pictures"}).status, 0) << where;
    EXPECT_EQ(login_part(page("board-0.html")), "") << where;
  }
}

TEST_F(WebLoginScreen, ASourceThatIsNotTheDataTreeIsAnError) {
  compose("Welcome");
  tools::Listing listing = listing_of(path("tree"));
  listing.boards.pop_back();
  write_tree(path("tree"), {{"boards.json", tools::write_listing(listing)}});
  ToolRun run = web();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("boards.json: error: does not list the data folder's boards"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(path("site")));
  fs::remove(fs::path(path("tree")) / "boards.json");
  run = web();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("boards.json: error: "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace bbsdir::testing
