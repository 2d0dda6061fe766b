// The ways of calling a board as links on its web page: which detail fields
// become which addresses, and that nothing else does.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "formats/data_names.h"
#include "headless/headless_run.h"
#include "tools/web/service_links.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// service_address maps a detail label and its value to a link address or nullopt. A ", port N"
// suffix becomes ":N", an IPv6 host gets brackets, and a Web value is kept as written, with
// upper-case HTTP accepted as it stands.
TEST(WebLinks, ServiceAddress) {
  struct Case {
    const char* label;
    const char* value;
    std::optional<std::string> address;
  } cases[] = {
      {"Telnet", "bbs.example.org, port 23", "telnet://bbs.example.org:23"},
      {"Telnet", "bbs.example.org", "telnet://bbs.example.org"},
      {"SSH", "bbs.example.org, port 2222", "ssh://bbs.example.org:2222"},
      {"RLogin", "192.0.2.7, port 513", "rlogin://192.0.2.7:513"},
      {"Telnet", "2001:db8::1, port 23", "telnet://[2001:db8::1]:23"},
      {"Web", "https://example.org/a?b=1&c=2", "https://example.org/a?b=1&c=2"},
      {"Web", "HTTP://example.org/", "HTTP://example.org/"},
      // Nothing but a host and a port makes a call.
      {"Telnet", "bbs.example.org, port 0", std::nullopt},
      {"Telnet", "bbs.example.org, port 70000", std::nullopt},
      {"Telnet", "bbs.example.org, port 23x", std::nullopt},
      {"Telnet", "sysop@bbs.example.org", std::nullopt},
      {"Telnet", "bbs\"><script>", std::nullopt},
      {"Telnet", "bbs.example.org/path", std::nullopt},
      {"SSH", "-oProxyCommand, port 22", std::nullopt},
      {"Telnet", "", std::nullopt},
      // The web only over http and https, and only as one word.
      {"Web", "javascript:alert(1)", std::nullopt},
      {"Web", "JavaScript:alert(1)", std::nullopt},
      {"Web", "data:text/html,x", std::nullopt},
      {"Web", "ftp://example.org/", std::nullopt},
      {"Web", "https://example.org/a b", std::nullopt},
      {"Web", "example.org", std::nullopt},
      // Other fields are not calls.
      {"Telephone", "(408) 555-0122", std::nullopt},
      {"Location", "bbs.example.org", std::nullopt},
      {"Telnet over TLS", "bbs.example.org, port 992", std::nullopt},
  };
  // Many cases share a label, so both the label and the value are printed with each failure.
  for (const Case& c : cases)
    EXPECT_EQ(web::service_address(c.label, c.value), c.address) << c.label << ": " << c.value;
}

// A value too long for its row goes on under itself, from the same column.
TEST(WebLinks, ValuesOverTwoRowsAreOneLink) {
  // Twenty-one columns is the width of "  Web .............. ", "  Telnet ........... " and "
  // Location ......... ", so continuation rows start under the value.
  const std::string indent(21, ' ');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // Rows are numbered as the frame numbers them, with the detail text's first line expected on
    // row 2. A value over two rows gives one link on row 2 and the same address again on row 3.
    std::vector<std::pair<int, std::string>> links;  // row, address
  } cases[] = {
      {"a web address broken inside the word",
       {"  Web .............. https://example.org/a-very-long-path/that-goes-on-and-on/a",
        indent + "nd-on.html", "  Location ......... Harbor Town"},
       {{2, "https://example.org/a-very-long-path/that-goes-on-and-on/and-on.html"},
        {3, "https://example.org/a-very-long-path/that-goes-on-and-on/and-on.html"}}},
      {"a host and its port at the blank",
       {"  Telnet ........... bbs.example.org,", indent + "port 2323"},
       {{2, "telnet://bbs.example.org:2323"}, {3, "telnet://bbs.example.org:2323"}}},
      {"a value cut short", {"  Web .............. https://example.org/a-very-lo..."}, {}},
      {"a line of text under a value is not part of it",
       {"  Telnet ........... bbs.example.org, port 23", "", "  Welcome, callers!"},
       {{2, "telnet://bbs.example.org:23"}}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh directory with one board whose detail text is replaced by the case's
    // lines.
    TempDataDir dir;
    write_basic_directory(dir, numbered_boards(1));
    dir.write_strings(detail_file_name(0), c.lines);
    // Enter after the intro opens the board's detail screen, and the last frame the run waited on
    // is taken as that screen.
    const HeadlessRun run = run_after_intro(dir.path(), {'\r'});
    const Frame& detail = run.waits.back();
    std::vector<std::pair<int, std::string>> links;
    for (const web::CellLink& link : web::service_links(detail)) {
      links.emplace_back(link.row, link.href);
      // The value starts after the 21-column label, which the link reports as column 22, and the
      // same holds on continuation rows.
      EXPECT_EQ(link.first_column, 22) << c.name;
    }
    // A value ending in "..." gives no link, and a blank line ends a value, so the welcome text
    // below it adds none.
    EXPECT_EQ(links, c.links) << c.name;
  }
}

TEST(WebLinks, BoardPagesLinkTheirServicesWithoutTheScript) {
  TempDataDir dir;
  write_basic_directory(dir, numbered_boards(1));
  // The page gets one telnet value, one web address with an ampersand, and one javascript value
  // that must not become a link.
  dir.write_strings(detail_file_name(0), {"  Telnet ........... bbs.example.org, port 2323",
                                          "  Web .............. https://example.org/?a=1&b=2",
                                          "  Web .............. javascript:alert(1)"});
  const fs::path out = dir.path() / "site";
  ASSERT_EQ(run_tool({"web", dir.path().string(), out.string()}).status, 0);
  const std::string board = file_text(out / "board-0.html");
  // The anchor wraps the span drawn for the value, and the value's text stays as written inside
  // it.
  EXPECT_NE(board.find("<a href=\"telnet://bbs.example.org:2323\"><span class=\"f7 b0\">"
                       "bbs.example.org, port 2323</span></a>"),
            std::string::npos)
      << board;
  // In the attribute the ampersand is written as &amp;, and the address keeps both its parameters.
  EXPECT_NE(board.find("<a href=\"https://example.org/?a=1&amp;b=2\">"), std::string::npos);
  // service_address refuses the javascript value, as in the first test, so no href is made from
  // it.
  EXPECT_EQ(board.find("href=\"javascript"), std::string::npos);
  // A detail text without calls makes the page it always made.
  EXPECT_EQ(file_text(out / "menu-1.html").find("://"), std::string::npos);
}

}  // namespace
}  // namespace bbsdir::testing
