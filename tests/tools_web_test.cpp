// `web DATA OUT`: the files of the site, its command line and data errors,
// and how it treats the folder it writes. What the pages show is checked in
// Chromium (tests/web/).
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// The og:image of a page, or empty.
std::string og_image(const fs::path& page) {
  // Returns the content attribute's value up to the next quote. When no quote follows, the value
  // runs to the end of the page.
  const std::string html = file_text(page);
  const std::string tag = "og:image\" content=\"";
  const std::size_t at = html.find(tag);
  if (at == std::string::npos) return "";
  const std::size_t from = at + tag.size();
  return html.substr(from, html.find('"', from) - from);
}

// Thirty boards give two menu pages and three select pages. Every board from 0 to 29 gets its own
// page beside the shared scripts, stylesheet and font.
TEST(Web, WritesEveryScreenAsAPage) {
  TempDataDir dir;
  write_basic_directory(dir, numbered_boards(30));
  const fs::path out = dir.path() / "site";
  const ToolRun run = run_tool({"web", dir.path().string(), out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* file :
       {"index.html", "menu-1.html", "menu-2.html", "board-0.html", "board-29.html",
        "select-1.html", "select-2.html", "select-3.html", "empty.html", "farewell.html", "data.js",
        "site.js", "site.css", "fonts/DejaVuSansMono.woff2", "fonts/LICENSE"})
    EXPECT_TRUE(fs::exists(out / file)) << file;
  // No page past the last menu or the last board is written.
  EXPECT_FALSE(fs::exists(out / "menu-3.html"));
  EXPECT_FALSE(fs::exists(out / "board-30.html"));
  // Each board page names its picture; boards whose detail screens are the
  // same share one.
  const std::string picture = og_image(out / "board-7.html");
  // The picture is a relative path under pictures/, and that file must exist in the output.
  EXPECT_TRUE(picture.starts_with("pictures/") && fs::exists(out / picture)) << picture;
  // The test expects boards 7 and 8 to have different pictures, because their detail screens
  // differ.
  EXPECT_NE(picture, og_image(out / "board-8.html"));
  // A second run writes into the same folder, which now holds an earlier edition. file0001 is
  // rewritten to board 0's detail text, and the test then expects the two boards to share one
  // picture.
  write_basic_directory(dir, numbered_boards(2));
  dir.write_strings("file0001", {"Detail of Board 0"});
  ASSERT_EQ(run_tool({"web", dir.path().string(), out.string()}).status, 0);
  EXPECT_EQ(og_image(out / "board-0.html"), og_image(out / "board-1.html"));
  // Shared previews need absolute addresses.
  ASSERT_EQ(
      run_tool({"web", "--base-url", "https://example.org/bbs", dir.path().string(), out.string()})
          .status,
      0);
  // With --base-url, the picture address is the base, a slash and the relative pictures/ path, and
  // og:url names the page in the same way.
  EXPECT_TRUE(og_image(out / "board-1.html").starts_with("https://example.org/bbs/pictures/"));
  EXPECT_NE(file_text(out / "board-1.html")
                .find("og:url\" content=\"https://example.org/bbs/board-1.html\""),
            std::string::npos);
}

// Past the 40 menu pages one run of the browser covers, the next run takes
// over where it left off.
TEST(Web, LongDirectoriesKeepEveryBoardInPlace) {
  // A thousand boards: menus 1 to 40 come from the first run, and menus 41 and 42 from the next.
  TempDataDir dir;
  write_basic_directory(dir, numbered_boards(1000));
  const fs::path out = dir.path() / "site";
  // The run uses --no-pictures, and only the pages are checked here.
  ASSERT_EQ(run_tool({"web", "--no-pictures", dir.path().string(), out.string()}).status, 0);
  // Each search ends with "<" or a space so that it matches a whole board name and not the start
  // of a longer one.
  struct Case {
    const char* page;
    const char* shows;
    const char* not_shown;
  } cases[] = {
      {"menu-40.html", "Board 959<", "Board 960<"},
      {"menu-41.html", "Board 960<", "Board 959<"},
      {"menu-42.html", "Board 999<", "Board 983<"},
      {"board-959.html", "Detail of Board 959 ", "Board 960"},
      {"board-960.html", "Detail of Board 960 ", "Board 959"},
      {"board-999.html", "Detail of Board 999 ", "Board 998"},
  };
  // Board 959 closes menu 40 and board 960 opens menu 41. Board 983 is absent from menu 42 while
  // 999 is on it, so menu 42 starts after 983.
  for (const Case& c : cases) {
    const std::string html = file_text(out / c.page);
    EXPECT_NE(html.find(c.shows), std::string::npos) << c.page;
    EXPECT_EQ(html.find(c.not_shown), std::string::npos) << c.page;
  }
  // There are forty-two menus in all for the thousand boards.
  EXPECT_FALSE(fs::exists(out / "menu-43.html"));
}

TEST(Web, DataTextIsEscaped) {
  TempDataDir dir;
  // One name holds markup, and the other holds an ampersand and double quotes.
  write_basic_directory(dir, {{"<script>alert(1)</script>", 0, 0, 0}, {"A & \"B\"", 0, 0, 0}});
  const fs::path out = dir.path() / "site";
  ASSERT_EQ(run_tool({"web", dir.path().string(), out.string()}).status, 0);
  const std::string menu = file_text(out / "menu-1.html");
  // In the menu each special character is written as an entity, never as the raw character.
  EXPECT_EQ(menu.find("<script>alert"), std::string::npos);
  EXPECT_NE(menu.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(menu.find("A &amp; &quot;B&quot;"), std::string::npos);
  const std::string board = file_text(out / "board-0.html");
  // The board page's title is escaped in the same way.
  EXPECT_NE(board.find("<title>&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // The script gets names as hex bytes, never as text it could run.
  EXPECT_EQ(file_text(out / "data.js").find("script>"), std::string::npos);
}

TEST(Web, CommandLineAndDataErrors) {
  TempDataDir dir;
  write_basic_directory(dir, numbered_boards(2));
  // data + "/init" names a file inside the data folder, and the last case gives it as DATA.
  const std::string data = dir.path().string(), out = (dir.path() / "site").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"no OUT", {"web", data}, 2, "OUT is required"},
      {"unknown option", {"web", "--fast", data, out}, 2, "unknown option --fast"},
      {"base address not absolute",
       {"web", "--base-url", "bbs/", data, out},
       2,
       "--base-url needs"},
      {"base address missing", {"web", data, out, "--base-url"}, 2, "--base-url: 1 required URL"},
      {"DATA not a folder", {"web", data + "/init", out}, 1, "not a folder"},
  };
  // Usage mistakes end with status 2 and data errors with status 1. Each case is checked only by a
  // part of its message.
  for (const Case& c : cases) {
    const ToolRun run = run_tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
  // Once init is gone the data folder cannot be read, and the failed run leaves no output folder
  // behind.
  dir.remove("init");
  const ToolRun run = run_tool({"web", data, out});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("init: error: cannot be read"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST(Web, ReplacesOnlyAnEarlierEdition) {
  TempDataDir dir;
  write_basic_directory(dir, numbered_boards(3));
  const fs::path out = dir.path() / "site";
  // The first edition is written with pictures, and the second run must remove them.
  ASSERT_EQ(run_tool({"web", dir.path().string(), out.string()}).status, 0);
  // Fewer boards: the earlier edition goes whole, its extra pages with it.
  write_basic_directory(dir, numbered_boards(2));
  // The rerun with --no-pictures drops board-2.html, the pictures folder and the og:image tag, so
  // nothing of the first edition is kept.
  ASSERT_EQ(run_tool({"web", "--no-pictures", dir.path().string(), out.string()}).status, 0);
  EXPECT_FALSE(fs::exists(out / "board-2.html"));
  EXPECT_FALSE(fs::exists(out / "pictures"));
  EXPECT_EQ(file_text(out / "board-0.html").find("og:image"), std::string::npos);

  // A folder of other files is left alone.
  const fs::path other = dir.path() / "other";
  write_tree(other, {{"notes.txt", "mine"}});
  // The folder holds only notes.txt, so it is neither empty nor an earlier edition, and the run
  // must refuse it.
  const ToolRun run = run_tool({"web", dir.path().string(), other.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("neither empty nor an earlier web edition"), std::string::npos) << run.err;
  EXPECT_EQ(file_text(other / "notes.txt"), "mine");
  // After the refusal with status 1, the folder keeps its file unchanged and gains no page. The
  // loop below then checks that no entry named with ".new." is left in the data folder.
  EXPECT_FALSE(fs::exists(other / "index.html"));
  // Nothing stays behind beside it.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".new."), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace bbsdir::testing
