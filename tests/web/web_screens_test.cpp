// The web edition shows the browser's screens: for a table of screens, every
// row's text and every cell's colours read in Chromium equal the headless
// browser's frame for the keys that reach that screen.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "web/web_page.h"

namespace bbsdir::web_testing {
namespace {

using testing::KeyScript;
namespace keys = testing::keys;

struct ScreenCase {
  const char* name;
  const char* file;
  std::vector<int> keys;  // from the start of the program
  bool final_screen = false;
};

// Page 0's first option (New England) with Lantern Host beside it and the
// first modem speed below that: no board of the sample is all three.
std::vector<int> empty_selection_keys() {
  return KeyScript()
      .key(' ')
      .key('s')
      .key(' ')
      .key(keys::kRight)
      .key(' ')
      .repeat(5, keys::kDown)
      .key(' ')
      .key('\r');
}

TEST(WebScreens, RowsAndColoursEqualTheHeadlessBrowser) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  const ScreenCase cases[] = {
      {"intro", "index.html", {}},
      {"first menu page", "menu-1.html", KeyScript().key(' ')},
      {"last menu page", "menu-3.html", KeyScript().key(' ').key(keys::kPgDn).key(keys::kPgDn)},
      {"a detail", "board-5.html", KeyScript().key(' ').repeat(5, keys::kDown).key('\r')},
      {"category page 1", "select-1.html", KeyScript().key(' ').key('s')},
      {"category page 2", "select-2.html", KeyScript().key(' ').key('s').key(keys::kPgDn)},
      {"category page 3", "select-3.html",
       KeyScript().key(' ').key('s').key(keys::kPgDn).key(keys::kPgDn)},
      {"empty selection", "empty.html", empty_selection_keys()},
      {"farewell", "farewell.html", KeyScript().key(' ').key(27), true},
  };
  auto& browser = DevToolsSession::shared();
  for (const ScreenCase& c : cases) {
    const HeadlessRun run = run_headless(site.data, c.keys);
    const Frame& expected = c.final_screen ? run.final_screen : run.waits.back();
    browser.open(site.url(c.file));
    EXPECT_EQ(differences(expected, read_screen(browser)), "") << c.name;
    EXPECT_EQ(browser.errors(), std::vector<std::string>{}) << c.name;
  }
}

TEST(WebScreens, EachPageHasATitleAndAHeading) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  struct Case {
    const char* file;
    const char* title_part;
    const char* heading_part;
  } cases[] = {
      {"index.html", "BBS directory", "introduction"},
      {"menu-2.html", "Menu, page 2 of 3", "Menu of boards, page 2 of 3"},
      {"board-0.html", "Harbor Lights", "Board details: Harbor Lights"},
      {"select-3.html", "Categories, page 3 of 3", "Choose categories, page 3 of 3"},
      {"empty.html", "No board selected", "no board selected"},
      {"farewell.html", "Farewell", "Farewell"},
  };
  auto& browser = DevToolsSession::shared();
  for (const Case& c : cases) {
    browser.open(site.url(c.file));
    EXPECT_NE(browser.eval("document.title").get<std::string>().find(c.title_part),
              std::string::npos)
        << c.file;
    EXPECT_NE(browser.eval("document.querySelector('h1').textContent")
                  .get<std::string>()
                  .find(c.heading_part),
              std::string::npos)
        << c.file;
  }
}

}  // namespace
}  // namespace bbsdir::web_testing
