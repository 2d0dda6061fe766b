// `show` draws a text screen through the browser's screen model: escape
// sequences act, the frame ends at its last non-blank row, colours reset.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

TEST(Show, DrawsTheScreenThroughTheConsoleModel) {
  TempDataDir dir;
  // The cursor move puts "Far" on row 3; the first line is overwritten in part.
  dir.write_strings("intro", {"Hello there", "\x1b[1;1HJ\x1b[3;5H\x1b[1;33mFar"});
  const ToolRun run = run_tool({"show", (dir.path() / "intro").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Jello there"), std::string::npos);
  EXPECT_NE(run.out.find("Far"), std::string::npos);
  EXPECT_EQ(run.out.find("\x1b[3;5H"), std::string::npos);  // interpreted, not passed on
  // Three rows and no more: the blank rows below are left out.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
  EXPECT_TRUE(run.out.ends_with("\x1b[0m\r\n")) << run.out;
}

TEST(Show, UnreadableFileIsADataError) {
  TempDataDir dir;
  const ToolRun run = run_tool({"show", (dir.path() / "M9").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, (dir.path() / "M9").string() + ": error: cannot be read\n");
}

}  // namespace
}  // namespace bbsdir::testing
