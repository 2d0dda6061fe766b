// Text from the data files stays text on the web, and no page of the site
// reports an error in the browser: no script error, no resource refused by
// the Content-Security-Policy, no dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fixtures.h"
#include "web/web_page.h"

namespace bbsdir::web_testing {
namespace {

namespace fs = std::filesystem;

TEST(WebSafety, MarkupInNamesShowsAsText) {
  SKIP_WITHOUT_BROWSER();
  testing::TempDataDir dir;
  const std::string hostile = "<script>alert(1)</script>";
  const std::string quotes = "Tom & \"Jerry's\" <b>BBS</b>";
  testing::write_basic_directory(dir, {{hostile, 1, 0, 0}, {quotes, 0, 0, 0}});
  const auto site = make_site(dir.path());
  auto& browser = DevToolsSession::shared();

  browser.open(site->url("menu-1.html"));
  const std::string row = browser.eval("document.querySelectorAll('#screen .row')[7].textContent");
  EXPECT_NE(row.find(hostile), std::string::npos) << row;
  EXPECT_NE(browser.eval("document.querySelectorAll('#screen .row')[8].textContent")
                .get<std::string>()
                .find(quotes),
            std::string::npos);
  EXPECT_EQ(browser.eval("document.scripts.length").get<int>(), 2);  // data.js and site.js only
  EXPECT_EQ(
      browser.eval("document.querySelectorAll('#screen b, #screen script').length").get<int>(), 0);

  // The board's own page names it in its title and heading, as text.
  browser.open(site->url("board-0.html"));
  EXPECT_NE(browser.eval("document.title").get<std::string>().find(hostile), std::string::npos);
  EXPECT_NE(
      browser.eval("document.querySelector('h1').textContent").get<std::string>().find(hostile),
      std::string::npos);
  // Filtered in the page, the name is drawn by the script: still text.
  browser.open(site->url("menu-1.html#c=0.1.0&p=0&s=0"));
  browser.wait_until("document.querySelectorAll('#screen .row')[7].textContent.includes(" +
                     nlohmann::json(hostile).dump() + ")");
  EXPECT_EQ(browser.eval("document.scripts.length").get<int>(), 2);
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});  // a dialog would be listed here
}

TEST(WebSafety, NoPageReportsAnError) {
  SKIP_WITHOUT_BROWSER();
  const Site& site = sample_site();
  auto& browser = DevToolsSession::shared();
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(site.root))
    if (entry.path().extension() == ".html") pages.push_back(entry.path().filename().string());
  ASSERT_GT(pages.size(), 60u);
  for (const std::string& page : pages) {
    browser.open(site.url(page));
    EXPECT_EQ(browser.errors(), std::vector<std::string>{}) << page;
  }
}

TEST(WebSafety, PagesLoadNothingFromElsewhere) {
  const Site& site = sample_site();
  for (const auto& entry : fs::directory_iterator(site.root)) {
    if (entry.path().extension() != ".html") continue;
    std::ifstream in(entry.path());
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(
        html.find("Content-Security-Policy\" content=\"default-src 'none'; script-src 'self';"),
        std::string::npos)
        << entry.path();
    EXPECT_EQ(html.find("://"), std::string::npos) << entry.path();
    EXPECT_EQ(html.find("style="), std::string::npos) << entry.path();
    EXPECT_EQ(html.find("<script>"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace bbsdir::web_testing
