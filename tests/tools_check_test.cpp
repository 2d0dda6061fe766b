// `check` on directories with one fault each: the exact report, and the
// fault counted as an error or a warning as it should be.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "formats/scramble.h"
#include "tools_test_support.h"

namespace bbsdir::testing {
namespace {

// Gives the bytes a directory file holds for one string; the reports below count one byte more
// than the text, so 40 characters come to 41 bytes.
std::string stored(std::string_view text) {
  return store_string(text);
}

// Joins the stored form of each text in order, which makes a whole string file; an empty list
// gives no bytes.
std::string strings(std::initializer_list<std::string_view> texts) {
  std::string bytes;
  for (std::string_view text : texts)
    bytes += stored(text);
  return bytes;
}

// Three boards, each page offering bits 0 and 1, every record using bit 0 of each page.
void write_valid(const TempDataDir& dir) {
  std::vector<DirectoryRecord> boards = numbered_boards(3);
  // Keeps each board's name and sets its other three fields to 1, the same records offered_boards
  // builds.
  for (DirectoryRecord& board : boards)
    board = {board.name, 1, 1, 1};
  write_basic_directory(dir, boards);
  // Each page holds a text item at column 30, row 2, then two option sections; the first marker
  // opens the left column and the second the right, each with one option on row 5, of value 1 and
  // 2.
  for (int page = 0; page < 3; ++page)
    dir.write_raw("select." + std::to_string(page),
                  strings({"30", "2", "Title", "--options--", "5", "1", "Left", "--options--", "5",
                           "2", "Right"}));
}

// Builds the same records as write_valid, for faults that rewrite init and must differ from the
// valid directory in one thing only.
std::vector<DirectoryRecord> offered_boards(int count) {
  std::vector<DirectoryRecord> boards = numbered_boards(count);
  for (DirectoryRecord& board : boards)
    board = {board.name, 1, 1, 1};
  return boards;
}

// Starts a page with a single marker, so every option in after_marker goes in the left column and
// the page has no text item. Strings are numbered from 1, with the marker as string 1 and item 1;
// in {"5", "1", "Left", "6", "2"} the second option is item 3, starting at string 5.
std::string option_page(std::initializer_list<std::string_view> after_marker) {
  std::string bytes = stored("--options--");
  for (std::string_view text : after_marker)
    bytes += stored(text);
  return bytes;
}

// One way to break the valid directory: damage runs after write_valid, and report and error give
// the one line and the summary side that check must then print.
struct Fault {
  const char* name;
  std::function<void(const TempDataDir&)> damage;
  std::string report;  // the one line expected
  bool error;          // counted as an error (else a warning)
};

// Lets googletest print a parameter by its name rather than as raw bytes, since the std::function
// member has no printable form.
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

// Each entry breaks one thing; where a fault would also leave detail files unused, its damage
// removes them so the report stays one line. In init a 2-byte count comes before records of 47
// bytes each, so a count of 5 needs 5 × 47 = 235 bytes. In M1 the escape puts the cursor on row 7,
// column 30, so ten '=' fill columns 30-39 and the report shows eight of them in 32-49.
const Fault kFaults[] = {
    {"missing_screen", [](const TempDataDir& d) { d.remove("M2"); }, "M2: error: missing", true},
    {"missing_page", [](const TempDataDir& d) { d.remove("select.1"); }, "select.1: error: missing",
     true},
    {"missing_init", [](const TempDataDir& d) { d.remove("init"); }, "init: error: missing", true},
    {"count_the_file_cannot_back",
     [](const TempDataDir& d) { d.write_raw("init", init_with_count(5, offered_boards(3))); },
     "init: error: the record count 5 needs 235 bytes of records, but the file holds 3 whole "
     "records; the browser loads the 3 whole records present",
     true},
    {"negative_count",
     [](const TempDataDir& d) { d.write_raw("init", init_with_count(-1, offered_boards(3))); },
     "init: error: the record count -1 is negative; the browser loads the 3 whole records present",
     true},
    {"init_shorter_than_its_count",
     [](const TempDataDir& d) {
       // One byte is too short even for the count, so no record loads and the three detail files
       // would have no record using them; they are removed.
       d.write_raw("init", "\x01");
       for (const char* name : {"file0000", "file0001", "file0002"})
         d.remove(name);
     },
     "init: error: the file is 1 bytes; the record count alone needs 2", true},
    {"records_beyond_the_count",
     [](const TempDataDir& d) {
       // A count of 2 loads records 0 and 1 only, leaving file0002 unused unless it goes too.
       d.write_raw("init", init_with_count(2, offered_boards(3)));
       d.remove("file0002");
     },
     "init: warning: the file holds 3 whole records but the count is 2; the browser ignores the "
     "rest",
     false},
    {"partial_record",
     [](const TempDataDir& d) {
       // Three bytes past the third record are fewer than a whole 47-byte record.
       d.write_raw("init", init_with_count(3, offered_boards(3)) + "xyz");
     },
     "init: warning: ends with 3 bytes that make no whole record", false},
    {"name_without_nul",
     [](const TempDataDir& d) {
       // Record 1 starts at byte 2 + 47; all 35 of its name bytes are overwritten with 'N',
       // leaving no NUL in the name.
       std::string bytes = init_with_count(3, offered_boards(3));
       for (int i = 0; i < 35; ++i)
         bytes[2 + 47 + i] = 'N';
       d.write_raw("init", bytes);
     },
     "init: record 1 (" + std::string(34, 'N') +
         "): error: the name has no NUL in its 35 bytes; the browser shows its first 34",
     true},
    {"menu_background_under_the_empty_selection_message",
     [](const TempDataDir& d) { d.write_raw("M1", strings({"\x1b[7;30H=========="})); },
     "M1: warning: row 7, columns 32-49 show \"========          \" where the browser writes \"No "
     "BBS's selected.\" when nothing is selected; leave them blank",
     false},
    {"screen_string_over_the_buffer",
     [](const TempDataDir& d) { d.write_raw("intro", stored(std::string(1025, 'x'))); },
     "intro: string 1: warning: 1026 bytes long; the browser reads 1025 and drops the rest", false},
    {"page_string_over_the_buffer",
     [](const TempDataDir& d) {
       // The label is string 4; 40 characters store as 41 bytes, one past the page buffer, and on
       // a page this counts as an error while on a screen it is a warning.
       d.write_raw("select.0", option_page({"5", "1", std::string(40, 'L')}));
     },
     "select.0: string 4: error: 41 bytes long; the browser reads 40 and drops the rest", true},
    {"page_item_cut_short",
     [](const TempDataDir& d) {
       // The second option's row and value are present but the file ends before its label.
       d.write_raw("select.1", option_page({"5", "1", "Left", "6", "2"}));
     },
     "select.1: item 3 (string 5): error: item cut short: the file ends after 2 of its 3 strings",
     true},
    {"option_row_off_the_grid",
     [](const TempDataDir& d) {
       // Row 26 is one past the 25 rows allowed.
       d.write_raw("select.1", option_page({"5", "1", "Left", "26", "2", "Off"}));
     },
     "select.1: item 3 (string 5): error: option row 26 is outside 1-25", true},
    {"option_value_zero",
     [](const TempDataDir& d) {
       d.write_raw("select.1", option_page({"5", "1", "Left", "6", "0", "Zero"}));
     },
     "select.1: item 3 (string 5): error: option value \"0\" is 0, which makes no option", true},
    {"option_value_not_a_number",
     [](const TempDataDir& d) {
       // A value starting with a letter is not read as a number at all, unlike "1b" below.
       d.write_raw("select.1", option_page({"5", "1", "Left", "6", "x1", "Word"}));
     },
     "select.1: item 3 (string 5): error: option value \"x1\" is not a number", true},
    {"option_value_with_text_after",
     [](const TempDataDir& d) {
       // The only option starts at string 2; "1b" is read as 1 and the trailing text is only
       // warned about.
       d.write_raw("select.1", option_page({"5", "1b", "Left"}));
     },
     "select.1: item 2 (string 2): warning: option value \"1b\" has text after its number; the "
     "browser reads 1",
     false},
    {"right_label_wraps",
     [](const TempDataDir& d) {
       // The second marker opens the right column, so its option is item 4 at string 6; its
       // 36-character label runs past column 80.
       d.write_raw("select.2", strings({"--options--", "5", "1", "Left", "--options--", "5", "2",
                                        "Thirty-six characters of right label"}));
     },
     "select.2: item 4 (string 6): error: right-column label \"Thirty-six characters of right "
     "label\" is 36 characters and wraps past column 80",
     true},
    {"two_options_on_one_place",
     [](const TempDataDir& d) {
       // Both options sit on row 5 of the left column, so the second is reported against the
       // first.
       d.write_raw("select.0", option_page({"5", "1", "Left", "5", "2", "Again"}));
     },
     "select.0: item 3 (string 5): error: option on row 5 of the left column takes the place of "
     "select.0: item 2 (string 2)",
     true},
    {"text_off_the_screen",
     [](const TempDataDir& d) {
       // The text item comes before the marker, so it is item 1; column 81 is past an 80-column
       // screen.
       d.write_raw("select.0", strings({"81", "2", "Far", "--options--", "5", "1", "Left"}));
     },
     "select.0: item 1 (string 1): warning: text at column 81, row 2 is off the screen; the "
     "browser writes it at the cursor",
     false},
    {"record_without_detail", [](const TempDataDir& d) { d.remove("file0002"); },
     "file0002: error: missing; record 2 (Board 2) needs it", true},
    {"detail_no_record_uses", [](const TempDataDir& d) { d.write_strings("file0003", {"orphan"}); },
     "file0003: warning: no record uses it", false},
    {"category_bit_not_offered",
     [](const TempDataDir& d) {
       std::vector<DirectoryRecord> boards = offered_boards(3);
       // Page 2 is select.2, whose options offer values 1 and 2 only, so bit 7 matches none;
       // write_init rewrites init with nothing else changed.
       boards[1].page2_bits |= 1u << 7;
       d.write_init(boards);
     },
     "init: record 1 (Board 1): warning: page 2 bit 7 is offered by no option of select.2", false},
    {"unterminated_end",
     [](const TempDataDir& d) { d.write_raw("M3", stored("whole") + "\x10\x20"); },
     "M3: warning: ends inside a string: 2 bytes without their NUL, which the browser ignores",
     false},
};

// One test instance runs per entry of kFaults.
class CheckFault : public ::testing::TestWithParam<Fault> {};

TEST_P(CheckFault, ReportsTheFaultAlone) {
  TempDataDir dir;
  write_valid(dir);
  // Damage comes after the valid directory is written, so only the fault differs from
  // ValidDirectoryIsClean.
  GetParam().damage(dir);
  const ToolRun run = run_tool({"check", dir.path().string()});
  // The summary counts the one fault on the side its flag says, e.g. "DIR: 1 errors, 0 warnings"
  // for an error.
  const std::string summary = dir.path().string() + ": " +
                              (GetParam().error ? "1 errors, 0" : "0 errors, 1") + " warnings\n";
  EXPECT_EQ(run.out, GetParam().report + "\n" + summary);
  // The exit status is 1 when an error is found and 0 when the only fault is a warning.
  EXPECT_EQ(run.status, GetParam().error ? 1 : 0);
}

// Each instance is named after its Fault; googletest needs these names unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Directories, CheckFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The baseline must report nothing, or every fault test above would see an extra line.
TEST(Check, ValidDirectoryIsClean) {
  TempDataDir dir;
  write_valid(dir);
  const ToolRun run = run_tool({"check", dir.path().string()});
  EXPECT_EQ(run.out, dir.path().string() + ": 0 errors, 0 warnings\n");
  EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace bbsdir::testing
