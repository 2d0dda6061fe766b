// import --previous: the option "New this edition" picks exactly the boards
// that diff calls new (not the renamed ones), the intro counts the boards
// new and gone, and an edition it cannot read stops the import.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tools/import/list_format.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOldList =
    "[Harbor Lights]\nAddress=harbor.example.org\n"
    "[Mesa Verde]\nAddress=192.0.2.7:2323\n"
    "[Old Timer]\nAddress=old.example.com\n";

// Harbor Lights stays, Mesa Verde is renamed (same address), Old Timer is
// gone, two boards are new.
constexpr const char* kNewList =
    "[Harbor Lights]\nAddress=harbor.example.org\n"
    "[Mesa Grande]\nAddress=192.0.2.7:2323\n"
    "[Night Owl]\nAddress=owl.example.net\n"
    "[Cedar Grove]\nAddress=cedar.example.com\nConnectionType=SSH\n";

class ImportPrevious : public ::testing::Test {
 protected:
  void SetUp() override {
    write_tree(dir_.path(), {{"old.lst", kOldList}, {"new.lst", kNewList}});
    ASSERT_EQ(run_tool({"import", path("old.lst"), path("old")}).status, 0);
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

  // The names of the boards an export of `tree` with `choices` holds.
  std::vector<std::string> selected(const std::string& tree, const std::string& choices) const {
    const ToolRun run = run_tool({"export", tree, "--select", choices, "--to", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    tools::Diagnostics diagnostics;
    const tools::ListFile file =
        tools::read_list_bytes(run.out, "export", tools::ListOptions{}, diagnostics);
    std::vector<std::string> names;
    for (const tools::ImportedBoard& board : file.read.boards)
      names.push_back(board.board.name);
    return names;
  }

  TempDataDir dir_;
};

TEST_F(ImportPrevious, NewBoardsGetTheirOptionAndTheIntroCountsThem) {
  const ToolRun run = run_tool(
      {"import", "--previous", path("old"), path("new.lst"), path("new"), "--build", path("data")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("since " + path("old") + ": 2 new, 1 gone\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(selected(path("new"), "New this edition"),
            (std::vector<std::string>{"Cedar Grove", "Night Owl"}));
  // With page 0's groups it narrows the new boards.
  EXPECT_EQ(selected(path("new"), "New this edition,SSH"),
            (std::vector<std::string>{"Cedar Grove"}));
  EXPECT_NE(file_text(fs::path(path("new")) / "screens/intro.txt")
                .find("4 boards to call today, 2 new, 1 gone"),
            std::string::npos);
  const ToolRun check = run_tool({"check", path("data")});
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(ImportPrevious, ReplacingTheTreeItComparesWithAndNothingNew) {
  // OLD may be SRC itself: it is read before the tree is replaced.
  const ToolRun run = run_tool({"import", "--previous", path("old"), path("old.lst"), path("old")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(": 0 new, 0 gone\n"), std::string::npos) << run.out;
  // Only options some board carries: without new boards there is none.
  const ToolRun none =
      run_tool({"export", path("old"), "--select", "New this edition", "--to", "json"});
  EXPECT_EQ(none.status, tools::kExitDataError);
  EXPECT_NE(file_text(fs::path(path("old")) / "screens/intro.txt")
                .find("3 boards to call today, 0 new, 0 gone"),
            std::string::npos);
}

TEST_F(ImportPrevious, AnEditionItCannotReadStopsTheImport) {
  write_tree(dir_.path(), {{"hand-made/boards.txt", "- | Harbor Lights |\n"}});
  const ToolRun run =
      run_tool({"import", "--previous", path("hand-made"), path("new.lst"), path("new")});
  EXPECT_EQ(run.status, tools::kExitDataError);
  EXPECT_NE(run.err.find(path("hand-made") +
                         ": error: no boards.json: import --previous needs a source tree made "
                         "by `bbsdir-data import`"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(path("new")));
}

}  // namespace
}  // namespace bbsdir::testing
