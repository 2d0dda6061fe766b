// What `build` and `check` report on a tree a real list made: every error of
// every file in one run, one bad page item reported once, columns counted
// from the start of the line, and warnings for text that does not land on
// the screen as written.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fixtures.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// Builds without errors: two boards in categories Alpha and Beta, four screens, and three pages
// with one option each.
std::map<std::string, std::string> small_tree() {
  return {
      {"boards.txt", "one | Board One | Alpha\ntwo | Board Two | Alpha, Beta\n"},
      {"details/one.txt", "Detail one\n"},
      {"details/two.txt", "Detail two\n"},
      {"screens/intro.txt", "Intro\n"},
      {"screens/M1.txt", "Menu\n"},
      {"screens/M2.txt", "Bye\n"},
      {"screens/M3.txt", "Selection\n"},
      {"pages/select.0.txt", "--options--\noption 5 1 Alpha\n"},
      {"pages/select.1.txt", "--options--\noption 5 1 Beta\n"},
      {"pages/select.2.txt", "--options--\noption 5 1 Gamma\n"},
  };
}

// Writes the tree to a fresh temporary source folder and builds it into out.
ToolRun build_tree(const std::map<std::string, std::string>& tree, const fs::path& out) {
  TempDataDir source;
  write_tree(source.path(), tree);
  return run_tool({"build", source.path().string(), out.string()});
}

TEST(BuildReports, EveryErrorOfEveryFileInOneRun) {
  auto tree = small_tree();
  tree["boards.txt"] = "one | Board One | Alpha\nbad line without bars\ntwo | Board Two | Alpha\n";
  tree["details/one.txt"] = "fine\n";
  tree["details/two.txt"] = "broken \\q escape\n";
  tree["screens/M3.txt"] = "also \\q broken\n";
  TempDataDir out;
  const ToolRun run = build_tree(tree, out.path());
  EXPECT_EQ(run.status, 1);
  // All three errors come from one run, each with its file and line, in this order.
  EXPECT_EQ(run.err,
            "screens/M3.txt:1: error: column 6: unknown escape \\q\n"
            "boards.txt:2: error: expected DETAIL | NAME | CATEGORIES\n"
            "details/two.txt:1: error: column 8: unknown escape \\q\n");
  // A build with errors writes no data files.
  EXPECT_TRUE(data_files(out.path()).empty());
}

TEST(BuildReports, OneBadPageItemOnceNotForEveryBoard) {
  auto tree = small_tree();
  // Option value 0 is an error; the categories left without an option are summed in one warning
  // instead of one report each.
  tree["pages/select.0.txt"] = "--options--\noption 5 1 Alpha\noption 6 0 Broken\n";
  TempDataDir out;
  const ToolRun run = build_tree(tree, out.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "pages/select.0.txt:3: error: option value \"0\" is 0, which makes no option\n"
            "boards.txt: warning: 2 categories name no option while select.0 has errors; not "
            "reported one by one\n");
}

// Columns count from the first character of the line, not of the field: "one | Bad " is 10
// characters, so the backslash is column 11, and "option 5 1 Be" is 13, so column 14.
TEST(BuildReports, ColumnsCountFromTheStartOfTheLine) {
  const struct {
    const char* path;
    const char* contents;
    const char* report;
  } cases[] = {
      {"boards.txt", "one | Bad \\q name | Alpha\n",
       "boards.txt:1: error: column 11: unknown escape \\q"},
      {"boards.txt", "one | Name | Alpha,  Be\\qta\n",
       "boards.txt:1: error: column 24: unknown escape \\q"},
      {"pages/select.1.txt", "--options--\noption 5 1 Be\\qta\n",
       "pages/select.1.txt:2: error: column 14: unknown escape \\q"},
  };
  for (const auto& c : cases) {
    auto tree = small_tree();
    tree[c.path] = c.contents;
    TempDataDir out;
    const ToolRun run = build_tree(tree, out.path());
    // Only the first line of the report is compared.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.report) << c.contents;
  }
}

TEST(BuildAndCheckWarn, TextThatDoesNotLandAsWritten) {
  auto tree = small_tree();
  std::string tall;
  for (int row = 1; row <= 25; ++row)
    tall += "row " + std::to_string(row) + "\n";
  tree["details/one.txt"] = tall;  // below the blank first row: two rows too many
  // 80 characters reach the last column, so the line feed after them leaves a blank row; the later
  // cursor move with \e[3;1H draws no warning.
  tree["screens/M1.txt"] = std::string(80, '=') + "\nunder a blank row\n\\e[3;1Hplaced\n";
  // 1100 characters plus the line-feed marker make the 1101 bytes in the warning.
  tree["screens/M2.txt"] = std::string(1100, 'x') + "\n";
  // 67108864 is 1 << 26, a bit no group of page 0 uses.
  tree["pages/select.0.txt"] = "--options--\noption 5 1 Alpha\noption 6 67108864 Bit 26\n";
  TempDataDir out;
  const ToolRun run = build_tree(tree, out.path());
  // Warnings alone leave the status at 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "pages/select.0.txt:3: warning: bits 26-31 belong to no group of page 0: choosing "
            "the option filters nothing\n"
            "screens/M1.txt:1: warning: reaches column 80: the cursor wraps and the line feed "
            "after it leaves a blank row\n"
            "screens/M2.txt:1: warning: the string is 1101 bytes stored (line-feed marker "
            "included); the browser shows the first 1025\n"
            "details/one.txt: warning: taller than the screen: 2 rows scroll away at the top\n");
  // check gives the same four warnings in terms of the built files: item 3 is string 5 because
  // item 1 (--options--) is string 1 and each option line takes three strings, 2 to 4 for item 2.
  // details/one.txt is file0000.
  const ToolRun check = run_tool({"check", out.path().string()});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out,
            "select.0: item 3 (string 5): warning: bits 26-31 belong to no group of page 0: "
            "choosing the option filters nothing\n"
            "M1: string 1: warning: reaches column 80: the cursor wraps and the line feed after "
            "it leaves a blank row\n"
            "M2: string 1: warning: 1101 bytes long; the browser reads 1025 and drops the rest\n"
            "file0000: warning: taller than the screen: 2 rows scroll away at the top\n" +
                out.path().string() + ": 0 errors, 4 warnings\n");
}

// After a lone ESC the stream writes the next byte as it would any other: a
// carriage return acts, so the cursor stays where the wrap put it.
TEST(BuildAndCheckWarn, AControlByteAfterALoneEscapeActs) {
  auto tree = small_tree();
  // A lone \e, then \r: the carriage return still acts, so only the wrap warning appears.
  tree["screens/M1.txt"] = std::string(80, '=') + "\\e\\r\nunder a blank row\n";
  TempDataDir out;
  const ToolRun run = build_tree(tree, out.path());
  EXPECT_EQ(run.err,
            "screens/M1.txt:1: warning: reaches column 80: the cursor wraps and the line feed "
            "after it leaves a blank row\n");
}

}  // namespace
}  // namespace bbsdir::testing
