// A board's login screen on its page, in the browser: the cells the console
// model made of what the board sent, in the VGA colours, below the detail
// screen, with the page's keys and safety unchanged.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tools/web/login_screens.h"
#include "tools_test_support.h"
#include "web/web_page.h"

namespace bbsdir::web_testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogin =
    "\x1b[2J\x1b[1;33;44m \xdb\xdb HARBOR LIGHTS \xdb\xdb \x1b[0m\r\n\r\n"
    "\x1b[0;36mNode 1 of 4 \xb3 <script>alert(1)</script>\r\n"
    "\x1b]0;retitled\x07\x1b[10;20H\x1b[1;32mLogin: ";

TEST(WebLoginScreen, ShownAsTheConsoleModelDrewIt) {
  SKIP_WITHOUT_BROWSER();
  testing::TempDataDir dir;
  const fs::path tree = dir.path() / "tree", data = dir.path() / "data";
  testing::write_tree(dir.path(), {{"list.ini", "[Harbor Lights]\nAddress=harbor.example.org\n"}});
  ASSERT_EQ(testing::run_tool({"import", (dir.path() / "list.ini").string(), tree.string(),
                               "--build", data.string()})
                .status,
            0);
  tools::Listing listing = testing::listing_of(tree);
  tools::ServiceCheck& check = listing.boards.at(0).services.at(0).check;
  check = {"2026-12-13T07:40:12Z", "answered", "", 84, "2026-12-13", "", "logins/harbor.ans"};
  testing::write_tree(
      tree, {{"boards.json", tools::write_listing(listing)}, {"logins/harbor.ans", kLogin}});
  const auto site = make_site(data, {"--source", tree.string()});
  auto& browser = DevToolsSession::shared();

  browser.open(site->url("board-0.html"));
  EXPECT_EQ(differences(web::login_screen_frame(kLogin), read_screen(browser, "login-screen")), "");
  // The detail screen is the page's own screen still.
  EXPECT_NE(read_screen(browser).rows.at(2).find("Harbor Lights"), std::string::npos);
  EXPECT_EQ(browser.eval("document.scripts.length").get<int>(), 2);  // data.js and site.js only
  EXPECT_EQ(browser.eval("document.title").get<std::string>().find("retitled"), std::string::npos);
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
  // Any key returns to the menu, as on every board page.
  browser.key("Enter");
  browser.wait_until(
      "location.pathname.endsWith('/menu-1.html') && document.readyState === 'complete' &&"
      " document.fonts.status === 'loaded'");
  EXPECT_EQ(browser.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bbsdir::web_testing
