// Publishing a directory: the edition's title on its screens, hand edits in
// overrides/ that outlive the next import, and a data folder that carries
// boards.json, so that a reader who has only it can export and compare.
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/keyboard.h"
#include "fixtures.h"
#include "formats/scramble.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  // Fixture files live in the source tree under tests/import.
  return (fs::path(std::getenv("BBSDIR_SOURCE")) / "tests" / "import" / name).string();
}

// Always imports the same list.json fixture, with options before the two positional arguments.
ToolRun import(const fs::path& source, std::vector<std::string> options = {}) {
  std::vector<std::string> args{"import"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(fixture("list.json"));
  args.push_back(source.string());
  return run_tool(args);
}

bool shows(const Frame& frame, const std::string& text) {
  // Looks through rows 1 to 25; a match anywhere in a trimmed row counts.
  for (int row = 1; row <= 25; ++row)
    if (trimmed_row(frame, row).find(text) != std::string::npos) return true;
  return false;
}

class Publishing : public ::testing::Test {
 protected:
  fs::path source() const { return dir_.path() / "src"; }
  fs::path data() const { return dir_.path() / "data"; }

  // The intro, the menu and the farewell of the built directory.
  std::vector<Frame> screens() const {
    // After Esc, the first two waits are the intro and the menu, and the final screen is the
    // farewell.
    const HeadlessRun run = run_after_intro(data(), KeyScript().key(kEsc));
    EXPECT_GE(run.waits.size(), 2u);
    // Returning an empty list lets callers fail on the frame count instead of indexing past the
    // end.
    if (run.waits.size() < 2) return {};
    return {run.waits[0], run.waits[1], run.final_screen};
  }

  TempDataDir dir_;
};

TEST_F(Publishing, TitleNamesTheEditionOnEveryScreenAndOutlivesAReimport) {
  const std::string title = "Winter Telnet Guide";
  // --build writes the data folder in the same run.
  ASSERT_EQ(import(source(), {"--title", title, "--build", data().string()}).status, 0);
  EXPECT_EQ(listing_of(source()).title, title);
  auto frames = screens();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(shows(frames[0], title));
  // On the menu the title follows the header and a middle dot.
  EXPECT_TRUE(shows(frames[1], "BULLETIN BOARD DIRECTORY \u00b7 " + title));
  EXPECT_TRUE(shows(frames[2], title));
  for (const Frame& frame : frames)
    EXPECT_FALSE(shows(frame, "edition of"));

  // A new import of the same tree keeps it; an empty one goes back to the date.
  ASSERT_EQ(import(source(), {"--build", data().string()}).status, 0);
  // An import without --title keeps the title already stored in the tree.
  EXPECT_EQ(listing_of(source()).title, title);
  EXPECT_TRUE(shows(screens().at(1), title));
  // An explicit empty title clears it, and the screens show the edition line again.
  ASSERT_EQ(import(source(), {"--title", "", "--build", data().string()}).status, 0);
  EXPECT_EQ(listing_of(source()).title, "");
  frames = screens();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(shows(frames[0], "edition of 2026-11-28"));
  EXPECT_TRUE(shows(frames[1], "BULLETIN BOARD DIRECTORY \u00b7 edition of 2026-11-28"));
  EXPECT_TRUE(shows(frames[2], "The edition of 2026-11-28 lists 3 boards."));
  // A cleared title leaves no title key in boards.json.
  EXPECT_EQ(file_text(source() / "boards.json").find("\"title\""), std::string::npos);
}

TEST_F(Publishing, TitleTooLongForTheMenuHeaderIsRefused) {
  // 51 characters is one past the header's 50: refused with status 2 before the tree is made.
  const ToolRun run = import(source(), {"--title", std::string(51, 'x')});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with(
      "bbsdir-data import: --title is 51 characters long; the menu's header holds 50\n"))
      << run.err;
  EXPECT_FALSE(fs::exists(source()));
  // Exactly 50 is accepted.
  EXPECT_EQ(import(source(), {"--title", std::string(50, 'x')}).status, 0);
}

TEST_F(Publishing, OverridesAreLaidOverAndKeptAcrossAReimport) {
  ASSERT_EQ(import(source()).status, 0);
  const tools::Listing listing = listing_of(source());
  ASSERT_EQ(listing.boards.size(), 3u);
  const std::map<std::string, std::string> overrides = {
      {"overrides/screens/M2.txt", "Goodbye from the editors\n"},
      {"overrides/details/" + listing.boards[1].detail + ".txt", "Checked by hand\n"},
  };
  // Written after the first import, so the second import must keep them.
  write_tree(source(), overrides);
  // The new edition is written whole around them, and built with them.
  ASSERT_EQ(import(source(), {"--build", data().string()}).status, 0);
  for (const auto& [path, contents] : overrides)
    EXPECT_EQ(file_text(source() / path), contents) << path;
  // M2 in the data folder holds the override, stored as store_string stores strings.
  EXPECT_EQ(file_text(data() / "M2"), store_string("Goodbye from the editors"));
  // file0001 holds the override written for the second board's detail.
  EXPECT_EQ(file_text(data() / "file0001"), store_string("Checked by hand"));
  EXPECT_NE(file_text(data() / "file0000"), "");
  // The override takes the generated text's place only in the build; details/ keeps what import
  // wrote.
  EXPECT_NE(file_text(source() / "details" / (listing.boards[1].detail + ".txt")),
            "Checked by hand\n")
      << "the generated text stays as import wrote it";
  // The built folder passes check with no errors and no warnings.
  EXPECT_TRUE(run_tool({"check", data().string()}).out.ends_with(": 0 errors, 0 warnings\n"));
}

TEST_F(Publishing, DataFolderAloneServesExportAndDiff) {
  ASSERT_EQ(import(source(), {"--build", data().string()}).status, 0);
  // The build copies boards.json into the data folder unchanged.
  EXPECT_EQ(file_text(data() / "boards.json"), file_text(source() / "boards.json"));
  for (const std::vector<std::string>& select :
       {std::vector<std::string>{}, std::vector<std::string>{"--select", "Canada;FidoNet"}}) {
    std::vector<std::string> from_tree{"export", source().string(), "--to", "csv"};
    from_tree.insert(from_tree.end(), select.begin(), select.end());
    std::vector<std::string> from_data = from_tree;
    // Only the folder argument differs between the two runs.
    from_data[1] = data().string();
    const ToolRun tree_run = run_tool(from_tree), data_run = run_tool(from_data);
    ASSERT_EQ(data_run.status, 0) << data_run.err;
    EXPECT_EQ(data_run.out, tree_run.out);
    EXPECT_NE(data_run.out.find("Signal Hill"), std::string::npos);
  }
  const ToolRun diff = run_tool({"diff", source().string(), data().string()});
  EXPECT_EQ(diff.status, 0) << diff.err;
  // Comparing the tree with its own build finds all 3 boards unchanged.
  EXPECT_TRUE(diff.out.starts_with("0 new, 0 renamed, 0 changed, 0 gone, 3 unchanged")) << diff.out;

  const ToolRun web =
      run_tool({"web", data().string(), (dir_.path() / "site").string(), "--no-pictures"});
  EXPECT_EQ(web.status, 0) << web.err;

  // unpack gives the listing back to the tree it writes, which exports alike.
  const fs::path unpacked = dir_.path() / "unpacked";
  // unpack restores boards.json from the data folder, so the unpacked tree exports the same CSV.
  ASSERT_EQ(run_tool({"unpack", data().string(), unpacked.string()}).status, 0);
  EXPECT_EQ(file_text(unpacked / "boards.json"), file_text(source() / "boards.json"));
  EXPECT_EQ(run_tool({"export", unpacked.string(), "--to", "csv"}).out,
            run_tool({"export", source().string(), "--to", "csv"}).out);
}

TEST_F(Publishing, DataFolderWithoutBoardsJsonSaysWhatExportNeeds) {
  ASSERT_EQ(import(source(), {"--build", data().string()}).status, 0);
  // Without boards.json the data folder lacks the addresses export needs, so export exits 1 and
  // says so.
  fs::remove(data() / "boards.json");
  const ToolRun run = run_tool({"export", data().string(), "--to", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no boards.json: export needs a source tree made by "
                         "`bbsdir-data import`, which keeps the boards' addresses there, or a "
                         "data folder built from one"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace bbsdir::testing
