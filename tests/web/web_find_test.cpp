// Finding boards on the web edition: the ways of calling on a board's page
// are links (and only safe ones), and the menu's find box filters the list by
// name, place and software with the browser's matching.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "formats/data_names.h"
#include "web/web_page.h"

namespace bbsdir::web_testing {
namespace {

// The names on the menu page the browser shows, in slot order (the left
// column's twelve, then the right's), counted in characters as cells.
std::vector<std::string> menu_names(DevToolsSession& browser) {
  return browser
      .eval(
          "(() => { const rows = [...document.querySelectorAll('#screen .row')].slice(7, 19)"
          ".map((r) => [...r.textContent]); const names = [];"
          "for (const start of [4, 44]) for (const row of rows) {"
          "const name = row.slice(start, start + 34).join('').trimEnd(); if (name) "
          "names.push(name); }"
          "return names; })()")
      .get<std::vector<std::string>>();
}

TEST(WebFind, ServicesOnABoardPageAreLinks) {
  SKIP_WITHOUT_BROWSER();
  testing::TempDataDir dir;
  testing::write_basic_directory(dir, testing::numbered_boards(1));
  dir.write_strings(detail_file_name(0), {"  Telnet ........... bbs.example.org, port 2323",
                                          "  SSH .............. bbs.example.org, port 22",
                                          "  RLogin ........... 2001:db8::7, port 513",
                                          "  Web .............. https://example.org/bbs?a=1&b=2",
                                          "  Web .............. javascript:alert(1)",
                                          "  Telnet ........... evil\"><script>, port 23",
                                          "  Location ......... Harbor Town"});
  const auto site = make_site(dir.path());
  auto& browser = DevToolsSession::shared();
  browser.open(site->url("board-0.html"));
  const nlohmann::json hrefs = browser.eval(
      "[...document.querySelectorAll('#screen a')].map((a) => a.getAttribute('href'))");
  EXPECT_EQ(hrefs, nlohmann::json({"telnet://bbs.example.org:2323", "ssh://bbs.example.org:22",
                                   "rlogin://[2001:db8::7]:513", "https://example.org/bbs?a=1&b=2",
                                   "menu-1.html"}));
  EXPECT_EQ(browser.eval("document.querySelector('#screen a').textContent").get<std::string>(),
            "bbs.example.org, port 2323");
  EXPECT_EQ(browser.eval("document.scripts.length").get<int>(), 2);
  // Any key still returns to the menu, past the links before it.
  browser.key(" ");
  browser.wait_until(
      "location.pathname.endsWith('/menu-1.html') && "
      "document.readyState === 'complete' && document.fonts.status === 'loaded'");
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
  browser.open("about:blank");  // nothing more loads from the site, which goes now
}

class WebFindBox : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_BROWSER();
    std::vector<DirectoryRecord> boards = testing::numbered_boards(30);
    boards[3] = {"Night Owl Roost", 1, 0, 0};  // software StoneCircle
    boards[8] = {"Owl Hollow", 0, 0, 1};       // in Washington
    boards[21] = {"Harbor Lights", 2, 0, 2};   // Granite Board, Oregon
    boards[27] = {
        "\x9A"
        "ber Caf\x82",
        0, 0, 1};  // Über Café, in Washington
    testing::write_basic_directory(dir_, boards);
    dir_.write_strings("select.0", {"--options--", "4", "1", "Washington", "5", "2", "Oregon"});
    dir_.write_strings("select.1",
                       {"--options--", "4", "1", "StoneCircle", "5", "2", "Granite Board"});
    site_ = make_site(dir_.path());
  }
  // Nothing more loads from the site, which goes with the test.
  void TearDown() override {
    if (site_) DevToolsSession::shared().open("about:blank");
  }
  // Types `text` into the find box as a reader does, "/" first.
  static void find(DevToolsSession& browser, const std::string& text) {
    browser.key("/");
    browser.wait_until("document.activeElement && document.activeElement.id === 'find'");
    for (const char c : text)
      browser.key(std::string(1, c));
  }
  testing::TempDataDir dir_;
  std::unique_ptr<Site> site_;
};

TEST_F(WebFindBox, FiltersByNamePlaceAndSoftware) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"owl", {"Night Owl Roost", "Owl Hollow"}},
      {"OWL H", {"Owl Hollow"}},
      {"washington",
       {"Owl Hollow",
        "\xC3\x9C"
        "ber Caf\xC3\xA9"}},
      {"stonecircle", {"Night Owl Roost"}},
      {"granite", {"Harbor Lights"}},
      {"board 2",
       {"Board 2", "Board 20", "Board 22", "Board 23", "Board 24", "Board 25", "Board 26",
        "Board 28", "Board 29"}},
      {"zz", {}},
  };
  auto& browser = DevToolsSession::shared();
  for (const Case& c : cases) {
    browser.open(site_->url("menu-1.html"));
    find(browser, c.text);
    browser.wait_until("new URLSearchParams(location.hash.slice(1)).get('f') === " +
                       nlohmann::json(c.text).dump());
    if (c.names.empty()) {
      EXPECT_NE(browser.eval("document.getElementById('screen').textContent")
                    .get<std::string>()
                    .find("No BBS's selected."),
                std::string::npos);
    } else {
      EXPECT_EQ(menu_names(browser), c.names) << c.text;
    }
  }
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

// Text a keyboard may not type: set in the box as an input method would.
TEST_F(WebFindBox, FoldsAsTheFindLineDoes) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"\xC3\xBC"
       "BER CAF\xC3\x89",
       {"\xC3\x9C"
        "ber Caf\xC3\xA9"}},  // üBER CAFÉ
      {"caf\xC3\xA9",
       {"\xC3\x9C"
        "ber Caf\xC3\xA9"}},
      {"cafe", {}},          // é is not e
      {"\xE4\xB8\xAD", {}},  // 中: no CP437 glyph, so in no name
  };
  auto& browser = DevToolsSession::shared();
  for (const Case& c : cases) {
    browser.open(site_->url("menu-1.html"));
    browser.eval("(() => { const box = document.getElementById('find'); box.value = " +
                 nlohmann::json(c.text).dump() +
                 "; box.dispatchEvent(new Event('input')); return true; })()");
    if (c.names.empty()) {
      EXPECT_NE(browser.eval("document.getElementById('screen').textContent")
                    .get<std::string>()
                    .find("No BBS's selected."),
                std::string::npos)
          << c.text;
    } else {
      EXPECT_EQ(menu_names(browser), c.names) << c.text;
    }
  }
}

TEST_F(WebFindBox, EnterGivesTheKeysBackAndTheFilterTravels) {
  auto& browser = DevToolsSession::shared();
  browser.open(site_->url("menu-1.html"));
  find(browser, "owl");
  browser.key("Enter");
  browser.wait_until("document.activeElement !== document.getElementById('find')");
  browser.key("ArrowDown");
  browser.key("Enter");
  browser.wait_until(
      "location.pathname.endsWith('/board-8.html') && document.readyState === 'complete'");
  // Back on the menu, the list is still the one found.
  browser.key(" ");
  browser.wait_until(
      "location.pathname.endsWith('/menu-1.html') && "
      "document.getElementById('find') !== null");
  EXPECT_EQ(browser.eval("document.getElementById('find').value").get<std::string>(), "owl");
  EXPECT_EQ(menu_names(browser), (std::vector<std::string>{"Night Owl Roost", "Owl Hollow"}));
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bbsdir::web_testing
