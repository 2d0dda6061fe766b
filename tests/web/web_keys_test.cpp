// The terminal's keys on the web edition, in step with the headless browser:
// after each key the page shows the frame the headless browser shows after
// the same keys. The category filter is checked the same way, for a table of
// choices, and again from the address alone, as a shared link opens it.
#include <gtest/gtest.h>

#include <map>

#include "fixtures.h"
#include "headless/headless_frontend.h"
#include "web/web_page.h"

namespace bbsdir::web_testing {
namespace {

namespace keys = testing::keys;

// A key as the page gets it and as the PC keyboard sends it.
struct Key {
  std::string web;
  std::vector<int> pc;
};

const std::map<std::string, std::vector<int>> kPcKeys = {
    {"ArrowUp", {0, 0x48}},
    {"ArrowDown", {0, 0x50}},
    {"ArrowLeft", {0, 0x4B}},
    {"ArrowRight", {0, 0x4D}},
    {"Home", {0, 0x47}},
    {"End", {0, 0x4F}},
    {"PageUp", {0, 0x49}},
    {"PageDown", {0, 0x51}},
    {"Enter", {'\r'}},
    {"Escape", {27}},
    {" ", {' '}},
    {"s", {'s'}},
};

// What the headless browser shows after `script`: the screen at its last key
// wait, or the final screen when the keys ended the program.
Frame headless_screen(const std::filesystem::path& data, const std::vector<int>& script) {
  const HeadlessRun run = run_headless(data, script);
  return run.waits.size() <= script.size() ? run.final_screen : run.waits.back();
}

std::string rows_text(const Frame& frame) {
  std::string text;
  for (int row = 1; row <= kRows; ++row)
    text += (row > 1 ? "\n" : "") + bbsdir::row_text(frame, row);
  return text;
}

// Waits until the page's rows read as the frame's (a key may load another
// page first); then the differences, colours included.
// With `colours` off, the text alone is compared (in the page, cheaply).
std::string compare_when_shown(DevToolsSession& browser, const Frame& expected,
                               bool colours = true) {
  try {
    browser.wait_until(
        "document.readyState === 'complete' && "
        "[...document.querySelectorAll('#screen .row')].map((r) => r.textContent).join('\\n') "
        "=== " +
        nlohmann::json(rows_text(expected)).dump());
    if (!colours) return "";
  } catch (const std::runtime_error&) {
    // Reported below, row by row.
  }
  return differences(expected, read_screen(browser));
}

// Presses `key` on the page and adds it to the headless script; the
// differences between the two screens after it.
std::string press(DevToolsSession& browser, const std::filesystem::path& data,
                  std::vector<int>& script, const std::string& key, bool colours = true) {
  const auto& pc = kPcKeys.at(key);
  script.insert(script.end(), pc.begin(), pc.end());
  const Frame expected = headless_screen(data, script);
  browser.key(key);
  return compare_when_shown(browser, expected, colours);
}

TEST(WebKeys, ReachDetailAndSelectionAndComeBackAsInTheTerminal) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  auto& browser = DevToolsSession::shared();
  browser.open(site.url("index.html"));
  std::vector<int> script;
  const char* steps[] = {
      " ",  // intro -> menu
      "ArrowDown", "ArrowDown", "ArrowDown", "ArrowRight", "PageDown",
      "End",       "Home",      "ArrowUp",   "Enter",  // a detail
      "Escape",                                        // back to the menu
      "s",         "ArrowDown", " ",         "PageDown",   "ArrowDown",
      " ",         "Home",      "End",       "PageUp",     "Enter",  // the menu with the choices
      "s",         "Escape",                                         // choices cleared
      "PageDown",  "Escape",                                         // the farewell
  };
  for (const char* step : steps) {
    ASSERT_EQ(press(browser, site.data, script, step), "")
        << "after " << script.size() << " key bytes, the last " << step << ", on "
        << browser.eval("location.href").get<std::string>();
  }
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

struct FilterCase {
  const char* name;
  std::vector<std::string> keys;  // on the menu: S, the choices, Enter
};

TEST(WebFilter, ChoicesGiveTheBrowsersMenuAndCounts) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  const FilterCase cases[] = {
      {"one region", {"s", " ", "Enter"}},
      {"two regions: any of them", {"s", " ", "ArrowDown", " ", "Enter"}},
      {"two groups: both", {"s", " ", "ArrowRight", " ", "Enter"}},
      {"page 1 alone", {"s", "PageDown", " ", "ArrowDown", "ArrowDown", " ", "Enter"}},
      {"pages 1 and 2 together: any",
       {"s", "PageDown", " ", "PageDown", "ArrowDown", " ", "Enter"}},
      {"all three pages", {"s", " ", "PageDown", " ", "PageDown", " ", "Enter", "PageDown"}},
      {"a choice switched off again", {"s", " ", "ArrowDown", " ", " ", "Enter"}},
      {"nothing matches",
       {"s", " ", "ArrowRight", " ", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown",
        "ArrowDown", " ", "Enter"}},
  };
  auto& browser = DevToolsSession::shared();
  for (const FilterCase& c : cases) {
    browser.open(site.url("menu-1.html"));
    std::vector<int> script = {' '};
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const bool last = i + 1 == c.keys.size();
      ASSERT_EQ(press(browser, site.data, script, c.keys[i], last), "")
          << c.name << ", key " << i + 1 << " (" << c.keys[i] << ")";
    }
    const Frame expected = headless_screen(site.data, script);
    // The same menu from the address alone, as a shared link opens it.
    const std::string shared = browser.eval("location.href").get<std::string>();
    browser.open("about:blank");
    browser.open(shared);
    EXPECT_EQ(compare_when_shown(browser, expected), "") << c.name << ", shared";
  }
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

TEST(WebFilter, NamesAndOptionsAnswerTheMouse) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  auto& browser = DevToolsSession::shared();
  // An option clicked is chosen, as the marker moved there and Space would.
  browser.open(site.url("select-1.html"));
  browser.click("a[data-key='option:0:6']");  // Mid-Atlantic, below the first option
  const std::vector<int> script = testing::KeyScript().key(' ').key('s').key(keys::kDown).key(' ');
  EXPECT_EQ(compare_when_shown(browser, headless_screen(site.data, script)), "");
  // A name clicked opens its board.
  browser.open(site.url("menu-1.html"));
  browser.click("a[data-key='slot:13']");
  browser.wait_until(
      "location.pathname.endsWith('/board-13.html') && document.readyState === 'complete'");
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

// Without JavaScript the site is plain linked pages: the mouse follows the
// names and hints from page to page, each page the browser's screen.
TEST(WebWithoutScripts, PagesAreLinked) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  auto& browser = DevToolsSession::shared();
  browser.enable_scripts(false);
  struct Step {
    const char* link;       // the link clicked on the page before
    const char* file;       // the page it leads to
    std::vector<int> keys;  // the headless browser's way there
  } steps[] = {
      {nullptr, "index.html", {}},
      {"a[href='menu-1.html']", "menu-1.html", testing::KeyScript().key(' ')},
      {"a[href='menu-2.html']", "menu-2.html", testing::KeyScript().key(' ').key(keys::kPgDn)},
      {"a[href='menu-3.html']", "menu-3.html",
       testing::KeyScript().key(' ').key(keys::kPgDn).key(keys::kPgDn)},
      {"a[data-key='slot:2']", "board-50.html",
       testing::KeyScript()
           .key(' ')
           .key(keys::kPgDn)
           .key(keys::kPgDn)
           .repeat(2, keys::kDown)
           .key('\r')},
      {"a[href='menu-3.html']", "menu-3.html",
       testing::KeyScript().key(' ').key(keys::kPgDn).key(keys::kPgDn)},
      {"a[href='select-1.html']", "select-1.html",
       testing::KeyScript().key(' ').key(keys::kPgDn).key(keys::kPgDn).key('s')},
      {"a[href='select-2.html']", "select-2.html",
       testing::KeyScript().key(' ').key('s').key(keys::kPgDn)},
  };
  for (const Step& step : steps) {
    if (step.link) {
      browser.click(step.link);
      browser.wait_until("location.pathname.endsWith('/" + std::string(step.file) +
                         "') && document.readyState === 'complete'");
    } else {
      browser.open(site.url(step.file));
    }
    EXPECT_EQ(compare_when_shown(browser, headless_screen(site.data, step.keys)), "") << step.file;
  }
  browser.enable_scripts(true);
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bbsdir::web_testing
