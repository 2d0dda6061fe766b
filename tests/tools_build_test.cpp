// `build` from source trees: categories by label and by bit, and bad
// sources refused with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "formats/scramble.h"
#include "tools/compiler/screen_drawing.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// A tree that builds with an empty standard error. A boards.txt line is DETAIL | NAME |
// CATEGORIES. A category is either an option label, matched against the labels of the select
// pages, or pN:B for bit B of page N. A page line "option ROW VALUE LABEL" offers VALUE, and
// --options-- lines open its sections; select.1 starts with an empty one. The first test shows
// that Gamma's value 4 on select.2 becomes page2_bits 4.
std::map<std::string, std::string> valid_tree() {
  return {
      {"boards.txt", "# boards\none | Board One | alpha, p1:0\ntwo | Board Two | Gamma\n"},
      {"details/one.txt", "Detail one\n"},
      {"details/two.txt", "Detail two\n"},
      {"screens/intro.txt", "Intro\n"},
      {"screens/M1.txt", "Menu\n"},
      {"screens/M2.txt", "\\e[1;37;44mBye\n"},
      {"screens/M3.txt", "Selection\n"},
      {"pages/select.0.txt", "text 5 2 Title\n--options--\noption 5 1 Alpha\noption 6 6 Both\n"},
      {"pages/select.1.txt", "--options--\n--options--\noption 5 1 Beta\n"},
      {"pages/select.2.txt", "--options--\noption 5 4 Gamma\n"},
  };
}

// Each call writes its tree into a source directory of its own, so that tests never share sources.
// Only the output directory belongs to the caller, which lets a test build twice into the same
// place.
ToolRun build(const std::map<std::string, std::string>& tree, const fs::path& out) {
  TempDataDir source;
  write_tree(source.path(), tree);
  ToolRun run = run_tool({"build", source.path().string(), out.string()});
  return run;
}

TEST(Build, ResolvesCategoriesAndWritesEveryFile) {
  TempDataDir out;
  const ToolRun run = build(valid_tree(), out.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Reading the written table back checks the output through the browser's own loader rather than
  // through the tool's report.
  const auto table = load_init(DataDirectory(out.path()));
  ASSERT_TRUE(table);
  // Records keep boards.txt order; the "# boards" comment line yields no record.
  ASSERT_EQ(static_cast<int>(table->records.size()), 2);
  EXPECT_EQ(table->records[0].name, "Board One");
  EXPECT_EQ(table->records[0].page0_bits, 1u);  // "alpha": labels match whatever the case
  // Bit 0 gives the value 1 << 0 = 1.
  EXPECT_EQ(table->records[0].page1_bits, 1u);  // "p1:0": page 1, bit 0
  EXPECT_EQ(table->records[1].page2_bits, 4u);
  // Ten data files come from the ten entries of valid_tree.
  EXPECT_EQ(data_files(out.path()).size(), 10u);
  // The source's \e escape becomes byte 0x1B. The expected text is built from the line without its
  // final line feed.
  EXPECT_EQ(file_text(out.path() / "M2"), store_string("\x1b[1;37;44mBye"));
}

// Detail texts become fileNNNN in boards.txt order (board one's is file0000 and board two's is
// file0001, as the override test shows), so with two boards listed, file0005 belongs to none and
// must go. notes.txt does not follow that naming and must survive.
TEST(Build, RemovesDetailFilesOfBoardsNoLongerListed) {
  TempDataDir out;
  out.write_strings("file0005", {"stale"});
  out.write_raw("notes.txt", "kept");
  ASSERT_EQ(build(valid_tree(), out.path()).status, 0);
  EXPECT_FALSE(fs::exists(out.path() / "file0005"));
  EXPECT_TRUE(fs::exists(out.path() / "notes.txt"));
}

// One refused tree per row. contents replaces the file at path; an empty contents erases it
// instead, so no row can test an empty file. report must equal the whole first line of standard
// error.
struct BadSource {
  const char* name;
  std::string path;  // the file replaced (or removed when contents is empty)
  std::string contents;
  std::string report;  // the first line on standard error
};

// GoogleTest calls this to print a parameter in failure messages; it prints only the row's name,
// not the whole struct.
void PrintTo(const BadSource& bad, std::ostream* out) {
  *out << bad.name;
}

// A report starts with the source path, then ":LINE" when a line is to blame, then "column N" for
// faults within a character. page_label_too_long: its label is 40 characters plus the line-feed
// marker, 41 bytes, one more than the browser reads. right_label_wrapping: its label is 39
// characters. name_too_long: 35 letters against a limit of 34. label_on_two_pages relies on the
// boards.txt rewrite in the test body.
const BadSource kBadSources[] = {
    {"glyph_without_cp437_form", "screens/intro.txt", "Fine\nSo \u201cquoted\u201d\n",
     "screens/intro.txt:2: error: column 4: '\u201c' (U+201C) has no CP437 form"},
    {"glyph_the_console_acts_on", "screens/M1.txt", "a\u25d9b\n",
     "screens/M1.txt:1: error: column 2: '\u25d9' is CP437 byte 0A, which the console acts on "
     "instead of showing; write \\x0A if the byte is meant"},
    {"unknown_escape", "details/one.txt", "one\n\\q\n",
     "details/one.txt:2: error: column 1: unknown escape \\q"},
    {"nul_escape", "screens/M3.txt", "a\\x00\n",
     "screens/M3.txt:1: error: column 2: \\x00: a NUL cannot be stored, it ends every string"},
    {"invalid_utf8", "screens/M3.txt", "ok\n\xC3(\n",
     "screens/M3.txt:2: error: column 1: not valid UTF-8"},
    {"unterminated_before_the_end", "screens/intro.txt", "a\\z\nb\n",
     "screens/intro.txt:1: error: \\z (file ends inside this string) is only possible on the last "
     "string"},
    {"bare_string_ending_in_05", "screens/intro.txt", "a\\x05\\c\n",
     "screens/intro.txt:1: error: a string stored without its line-feed marker (\\c) cannot end in "
     "byte 0x05"},
    {"page_label_too_long", "pages/select.2.txt",
     "--options--\noption 5 4 Gamma\noption 6 8 forty characters of label, far too many!\n",
     "pages/select.2.txt:3: error: the string is 41 bytes stored (line-feed marker included); the "
     "browser reads 40"},
    {"option_before_options", "pages/select.1.txt", "option 5 1 Beta\n",
     "pages/select.1.txt:1: error: an option before the first --options-- line would show as text"},
    {"text_after_options", "pages/select.2.txt", "--options--\noption 5 4 Gamma\ntext 1 1 Late\n",
     "pages/select.2.txt:3: error: text after an --options-- line would be read as an option"},
    {"option_row_off_the_grid", "pages/select.2.txt",
     "--options--\noption 5 4 Gamma\noption 30 8 Off\n",
     "pages/select.2.txt:3: error: option row 30 is outside 1-25"},
    {"option_value_zero", "pages/select.2.txt", "--options--\noption 5 4 Gamma\noption 6 0 None\n",
     "pages/select.2.txt:3: error: option value \"0\" is 0, which makes no option"},
    {"right_label_wrapping", "pages/select.1.txt",
     "--options--\n--options--\noption 5 1 Beta\noption 6 2 a label that runs on past column "
     "eighty\n",
     "pages/select.1.txt:4: error: right-column label \"a label that runs on past column eighty\" "
     "is 39 "
     "characters and wraps past column 80"},
    {"option_missing_fields", "pages/select.0.txt", "--options--\noption 5\n",
     "pages/select.0.txt:2: error: option needs a row and a value before its label"},
    {"unknown_page_line", "pages/select.0.txt", "txet 1 1 typo\n",
     "pages/select.0.txt:1: error: unknown line \"txet\"; expected text, option, --options-- or "
     "string"},
    {"string_lines_leave_an_item_open", "pages/select.0.txt", "string 5\ntext 5 2 Title\n",
     "pages/select.0.txt:2: error: does not start an item: the string lines before it leave one "
     "unfinished"},
    {"unknown_label", "boards.txt", "one | Board One | Alpha, Omega\n",
     "boards.txt:1: error: no option is labelled \"Omega\""},
    {"label_on_two_pages", "pages/select.1.txt", "--options--\noption 5 1 Alpha\n",
     "boards.txt:2: error: \"alpha\" is a label on more than one page; write pN:alpha with the "
     "page "
     "N"},
    {"bit_out_of_range", "boards.txt", "one | Board One | p0:32\n",
     "boards.txt:1: error: bit 32 is not one of 0-31"},
    {"name_too_long", "boards.txt", "one | " + std::string(35, 'n') + "\n",
     "boards.txt:1: error: the name is 35 characters; at most 34 fit"},
    {"detail_name_with_a_path", "boards.txt", "../one | Board One\n",
     "boards.txt:1: error: detail name \"../one\" may hold only letters, digits, '.', '_' and '-'"},
    {"missing_detail_text", "boards.txt", "three | Board Three\n",
     "details/three.txt: error: missing; line 1 of boards.txt names it"},
    {"board_line_without_name", "boards.txt", "one\n",
     "boards.txt:1: error: expected DETAIL | NAME | CATEGORIES"},
    {"missing_screen", "screens/M2.txt", "",
     "screens/M2.txt: error: missing; every directory needs M2"},
};

class BuildRefuses : public ::testing::TestWithParam<BadSource> {};

// Each row starts from the valid tree, so that its single change is the only fault. Exit status 1
// means bad data; CommandLine shows that 2 is kept for usage errors.
TEST_P(BuildRefuses, NamesTheLineAndWritesNothing) {
  std::map<std::string, std::string> tree = valid_tree();
  if (GetParam().name == std::string("label_on_two_pages")) {
    tree["boards.txt"] = "# boards\none | Board One | alpha\n";  // line 2 uses the shared label
  }
  // This is how the missing_screen row removes M2.txt from the tree.
  if (GetParam().contents.empty()) {
    tree.erase(GetParam().path);
  } else {
    tree[GetParam().path] = GetParam().contents;
  }
  TempDataDir out;
  const ToolRun run = build(tree, out.path());
  EXPECT_EQ(run.status, 1);
  // find returns npos when there is no newline, and substr then keeps the whole of standard error.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().report) << run.err;
  // A refused build must leave the output without data files, not half a directory.
  EXPECT_TRUE(data_files(out.path()).empty());
}

// The lambda turns each row's name into the test's name suffix, so the names must be unique valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Sources, BuildRefuses, ::testing::ValuesIn(kBadSources),
                         [](const auto& info) { return std::string(info.param.name); });

// Warnings leave the exit status at 0. p2:9 asks for bit 9 of page 2, but select.2 offers only
// Gamma's value 4. spare.txt is named by no board line. The expected text also fixes the order:
// boards.txt warnings come before detail warnings.
TEST(BuildWarns, BitNoOptionOffersAndUnusedDetailText) {
  std::map<std::string, std::string> tree = valid_tree();
  tree["boards.txt"] = "one | Board One | p2:9\ntwo | Board Two\n";
  tree["details/spare.txt"] = "Nobody's\n";
  TempDataDir out;
  const ToolRun run = build(tree, out.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "boards.txt:1: warning: page 2 bit 9 is offered by no option of select.2\n"
            "details/spare.txt: warning: no board in boards.txt names it; left out\n");
}

// Only screens/ and details/ under overrides/ replace their namesakes. The pages override draws
// one warning for the whole directory. gone.txt has no namesake and is left out. Board one's
// detail, file0000, is untouched, while board two's, file0001, takes the override.
TEST(BuildOverrides, HandEditedTextsTakeThePlaceOfTheirNamesakes) {
  std::map<std::string, std::string> tree = valid_tree();
  tree["overrides/screens/intro.txt"] = "Our own intro\n";
  tree["overrides/details/two.txt"] = "Two, by hand\n";
  tree["overrides/details/gone.txt"] = "A board no longer listed\n";
  tree["overrides/pages/select.0.txt"] = "--options--\n";
  TempDataDir out;
  const ToolRun run = build(tree, out.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "overrides/pages: warning: only screens/ and details/ are laid over the tree; "
            "ignored\n"
            "overrides/details/gone.txt: warning: the tree has no details/gone.txt to replace; "
            "left out\n");
  EXPECT_EQ(file_text(out.path() / "intro"), store_string("Our own intro"));
  EXPECT_EQ(file_text(out.path() / "file0000"), store_string("Detail one"));
  EXPECT_EQ(file_text(out.path() / "file0001"), store_string("Two, by hand"));
  TempDataDir plain;
  ASSERT_EQ(build(valid_tree(), plain.path()).status, 0);
  // Comparing with a plain build proves that the ignored pages override changed nothing in
  // select.0.
  EXPECT_EQ(file_text(out.path() / "select.0"), file_text(plain.path() / "select.0"));
}

// The source M3.txt is removed, so raw/M3, already in stored form, supplies M3 byte for byte. An
// override of a screen taken raw is then skipped with a warning.
TEST(BuildOverrides, ARawFileStaysAsItStands) {
  std::map<std::string, std::string> tree = valid_tree();
  tree.erase("screens/M3.txt");
  tree["raw/M3"] = store_string("Raw");
  tree["overrides/screens/M3.txt"] = "Edited\n";
  TempDataDir out;
  const ToolRun run = build(tree, out.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "overrides/screens/M3.txt: warning: raw/M3 is taken as it stands; left out\n");
  EXPECT_EQ(file_text(out.path() / "M3"), store_string("Raw"));
}

// This uses the same glyph as the glyph_the_console_acts_on row; the report names the override's
// path but gives the same line and column.
TEST(BuildOverrides, ProblemsAreToldAtTheOverride) {
  std::map<std::string, std::string> tree = valid_tree();
  tree["overrides/screens/M1.txt"] = "a\u25d9b\n";
  TempDataDir out;
  const ToolRun run = build(tree, out.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("overrides/screens/M1.txt:1: error: column 2:")) << run.err;
}

// boards.json is copied unchanged, and check still finds nothing wrong. A second build into the
// same directory, from a tree without one, must delete it.
TEST(Build, CopiesBoardsJsonAndDropsAStaleOne) {
  std::map<std::string, std::string> tree = valid_tree();
  tree["boards.json"] = "{\"any\": \"bytes\"}\n";
  TempDataDir out;
  ASSERT_EQ(build(tree, out.path()).status, 0);
  EXPECT_EQ(file_text(out.path() / "boards.json"), tree["boards.json"]);
  EXPECT_TRUE(run_tool({"check", out.path().string()}).out.ends_with(": 0 errors, 0 warnings\n"));
  // A tree without one leaves none behind: it would describe other boards.
  ASSERT_EQ(build(valid_tree(), out.path()).status, 0);
  EXPECT_FALSE(fs::exists(out.path() / "boards.json"));
}

// The sample's menu background: a frame whose top runs along row 5 and whose
// sides run down every row to its bottom on row 20, clear of every place the
// browser writes (which check verifies).
TEST(Sample, MenuBackgroundIsAWholeFrame) {
  // The test needs BBSDIR_SOURCE to point at a checkout holding sample/. When the variable is
  // unset, ASSERT_NE fails the test instead of passing it.
  const char* source = std::getenv("BBSDIR_SOURCE");
  ASSERT_NE(source, nullptr);
  TempDataDir out;
  ASSERT_EQ(run_tool({"build", (fs::path(source) / "sample").string(), out.path().string()}).status,
            0);
  EXPECT_TRUE(run_tool({"check", out.path().string()}).out.ends_with(": 0 errors, 0 warnings\n"));
  // As used here, text_at(screen, column, row, count) returns count cells starting at column on
  // row.
  const auto background = tools::draw_text_screen(out.path() / "M1");
  ASSERT_TRUE(background);
  // Every one of the 80 columns of row 5 must be non-blank, so the top edge has no gap.
  for (int column = 1; column <= 80; ++column)
    EXPECT_NE(text_at(*background, column, 5, 1), " ") << column;
  EXPECT_EQ(text_at(*background, 1, 20, 1), "\u2514");
  EXPECT_EQ(text_at(*background, 80, 20, 1), "\u2518");
  // Rows 6 to 19 need a side glyph in columns 1 and 80 and 78 blank cells between them (columns 2
  // to 79).
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(text_at(*background, 1, row, 1), "\u2502") << row;
    EXPECT_EQ(text_at(*background, 2, row, 78), std::string(78, ' ')) << row;
    EXPECT_EQ(text_at(*background, 80, row, 1), "\u2502") << row;
  }
}

// Status 2 is given for no command, an unknown command, or a wrong argument count; --help gives 0.
// A missing data directory is a data error and gives 1.
TEST(CommandLine, ExitStatusTellsUsageFromDataErrors) {
  EXPECT_EQ(run_tool({}).status, 2);
  EXPECT_EQ(run_tool({"frobnicate"}).status, 2);
  EXPECT_EQ(run_tool({"build", "only-one"}).status, 2);
  EXPECT_EQ(run_tool({"check"}).status, 2);
  EXPECT_EQ(run_tool({"--help"}).status, 0);
  EXPECT_EQ(run_tool({"check", "/nonexistent/bbsdir"}).status, 1);
}

}  // namespace
}  // namespace bbsdir::testing
