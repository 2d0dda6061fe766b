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

// The missing-file screen blinks (bright white on red, blinking). Reduced
// motion is what the other tests run with, so that colours hold still.
TEST(WebScreens, BlinkingCellsBlinkUnlessMotionIsReduced) {
  SKIP_WITHOUT_BROWSER();
  testing::TempDataDir dir;
  testing::write_basic_directory(dir, testing::numbered_boards(2));
  dir.remove("select.0");
  const auto site = make_site(dir.path());
  auto& browser = DevToolsSession::shared();
  const std::string animation =
      "[...document.querySelectorAll('#screen .k')].map((e) => "
      "getComputedStyle(e).animationName).join(',')";
  browser.reduce_motion(false);
  browser.open(site->url("select-1.html"));
  const std::string moving = browser.eval(animation);
  browser.reduce_motion(true);
  const std::string still = browser.eval(animation);
  EXPECT_NE(moving.find("blink"), std::string::npos) << moving;
  EXPECT_EQ(still.find("blink"), std::string::npos) << still;
  EXPECT_FALSE(still.empty());
}

// Box drawing and blocks join: the font is the site's own and has loaded,
// and every row is exactly as high as the distance to the next, so glyphs
// that fill their cell touch the rows above and below.
TEST(WebScreens, RowsTouchInTheSitesFont) {
  SKIP_WITHOUT_BROWSER();
  auto& browser = DevToolsSession::shared();
  browser.open(sample_site().url("menu-1.html"));
  browser.wait_until("document.fonts.status === 'loaded'");
  EXPECT_TRUE(browser
                  .eval("[...document.fonts].some((f) => f.family.includes('BBS Mono') && "
                        "f.status === 'loaded')")
                  .get<bool>());
  EXPECT_TRUE(browser
                  .eval("getComputedStyle(document.querySelector('#screen span')).fontFamily"
                        ".startsWith('\"BBS Mono\"')")
                  .get<bool>());
  const nlohmann::json gaps = browser.eval(
      "(() => { const rows = [...document.querySelectorAll('#screen .row')].map((r) => "
      "r.getBoundingClientRect()); return rows.slice(1).map((r, i) => r.top - rows[i].bottom); "
      "})()");
  for (const auto& gap : gaps)
    EXPECT_EQ(gap.get<double>(), 0.0);
  // Every CP437 glyph is the font's own: all 256 have its one advance (a
  // glyph from a fallback font would not).
  const nlohmann::json widths = browser.eval(
      "(() => { const row = document.querySelector('#screen .row');"
      " const spans = window.BBSDIR.cp437.map((c) => { const s = document.createElement('span');"
      " s.textContent = String.fromCodePoint(c).repeat(8); row.appendChild(s); return s; });"
      " const w = spans.map((s) => s.getBoundingClientRect().width); spans.forEach((s) => "
      "s.remove());"
      " return w; })()");
  ASSERT_EQ(widths.size(), 256u);
  for (std::size_t byte = 0; byte < widths.size(); ++byte)
    EXPECT_NEAR(widths[byte].get<double>(), widths[0x41].get<double>(), 0.01) << "glyph " << byte;
  // Each row is 80 cells of one width: the font's glyphs all have one advance.
  EXPECT_TRUE(browser
                  .eval("(() => { const w = [...document.querySelectorAll('#screen .row')]"
                        ".map((r) => r.getBoundingClientRect().width); "
                        "return w.every((x) => Math.abs(x - w[0]) < 0.01); })()")
                  .get<bool>());
}

}  // namespace
}  // namespace bbsdir::web_testing
