// Data files from strangers: each hostile file of tests/hostile (and a few
// made here because they are large) takes the place of one file of a small
// directory, and the program runs headless on it. The screen must show what
// the file holds as harmless glyphs, the run must end with status 0, and
// every screen must reach the terminal as drawing only: no byte of a file
// may leave as a control sequence, headless or through the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "browser/menu.h"
#include "browser/text_screen.h"
#include "fixtures.h"
#include "formats/scramble.h"
#include "formats/string_file.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "terminal/renderer.h"
#include "testing/terminal_bytes.h"
#include "testing/vt_replay.h"

namespace bbsdir {
namespace {

using testing::KeyScript;
using testing::TempDataDir;
using testing::text_at;
using testing::trimmed_row;
namespace keys = testing::keys;

// Used in RowCheck::wait in place of a key-wait index; being negative it also passes the bounds
// check in the parameterized test, so only real indices are range-checked.
constexpr int kFinal = -1;  // the screen the program ended on
constexpr std::string_view kKeyFooter =
    "SPACE - Toggle Selection    RETURN - Exit    ESC - Select All and Exit";

// The environment variable, when set, points at the source tree; otherwise the corpus is found
// beside this source file through __FILE__.
std::filesystem::path hostile_folder() {
  if (const char* source = std::getenv("BBSDIR_SOURCE")) {
    return std::filesystem::path(source) / "tests" / "hostile";
  }
  return std::filesystem::path(__FILE__).parent_path() / "hostile";
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // EXPECT rather than ASSERT, so a missing file fails the test but still returns an empty string
  // and the run goes on.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A row as text from column 1, trailing blanks removed, after `skip` columns.
std::string row_from(const Frame& frame, int row, int column) {
  // Skipping `column - 1` glyphs: column 1 returns the whole trimmed row, column 5 drops the first
  // four glyphs.
  const std::string text = trimmed_row(frame, row);
  std::size_t offset = 0;
  // Column positions count glyphs, not UTF-8 bytes.
  for (int c = 1; c < column && offset < text.size(); ++c) {
    ++offset;
    // UTF-8 continuation bytes have the form 10xxxxxx, so a three-byte glyph such as "←" advances
    // one column, not three.
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
      ++offset;
  }
  return text.substr(offset);
}

bool screen_has(const Frame& frame, std::string_view text) {
  // Rows are numbered from 1 to kRows, matching the frame's one-based coordinates.
  for (int row = 1; row <= kRows; ++row) {
    if (trimmed_row(frame, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Every screen of a run, drawn in turn as the terminal front end would draw
// it and left in scrollback at the end, sends drawing only, and a terminal
// replaying the bytes shows each screen.
void expect_screens_reach_terminal_as_drawing(const HeadlessRun& run) {
  // The key waits come first and the final screen last, so the screen index in failure messages is
  // the wait index, and the last one is the final screen.
  std::vector<Frame> frames = run.waits;
  frames.push_back(run.final_screen);
  testing::VtReplay terminal;
  // Turns off auto-wrap in the replaying terminal, so a glyph drawn in column 80 does not move its
  // cursor to the next row or scroll it.
  terminal.feed("\x1b[?7l");
  Pen pen;
  // Null for the first screen, so it is rendered whole; each later screen is rendered against the
  // one before it, the way a front end sends only changes.
  const Frame* previous = nullptr;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // One Pen is handed to every render in turn instead of a fresh one per screen.
    const std::string bytes = render_frame(previous, frames[i], pen);
    const auto problem = testing::find_unsafe_terminal_bytes(bytes);
    EXPECT_FALSE(problem.has_value()) << "screen " << i << ": " << problem.value_or("");
    // A throw from the replay stops the whole helper, since an ASSERT in a void function returns
    // from it.
    ASSERT_NO_THROW(terminal.feed(bytes)) << "screen " << i;
    EXPECT_EQ(testing::visible_form(terminal.frame()), testing::visible_form(frames[i]))
        << "screen " << i;
    // The vector is not resized inside the loop, so this pointer stays valid for the next render.
    previous = &frames[i];
  }
  // The scrollback form of the final screen goes through the same byte check, but it is not
  // replayed.
  const auto problem = testing::find_unsafe_terminal_bytes(render_final_screen(run.final_screen));
  EXPECT_FALSE(problem.has_value()) << "final screen: " << problem.value_or("");
}

// The check the tests above rely on: it must let drawing through and stop
// everything else.
TEST(TerminalByteCheck, PassesDrawingAndStopsWhatActsOnTheTerminal) {
  // Cursor moves, colours, erases, reverse index, synchronized output, cursor hiding and
  // well-formed UTF-8 all count as drawing.
  const std::string_view drawing[] = {
      "plain",
      "\r\n\b",
      "\x1b[1;1H\x1b[0;97;44m\x1b[2J\x1b[K\x1b[5X\x1bM",
      "\x1b[?2026h\x1b[?25l",
      "\xe2\x94\x80\xc3\xa9\xe2\x86\x90",  // ─ é ←
  };
  for (std::string_view bytes : drawing)
    EXPECT_FALSE(testing::find_unsafe_terminal_bytes(bytes).has_value()) << bytes;
  // Covers string sequences (OSC, DCS, APC, PM, SOS), charset shifts, reset, cursor save, keypad
  // and private modes, terminal queries, a CSI with no final byte, a lone ESC, bare C0 and C1
  // bytes, C1 encoded as UTF-8, and malformed UTF-8.
  const std::string_view acting[] = {
      "\x1b]0;title\x07",
      "\x1b]52;c;eA==\x1b\\",
      "\x1bP$q\"p\x1b\\",
      "\x1b_apc",
      "\x1b^pm",
      "\x1bXsos",
      "\x1b(0",
      "\x1b)B",
      "\x1b#8",
      "\x1b"
      "c",
      "\x1b"
      "7",
      "\x1b=",
      "\x1b[?1049h",  // the renderer never switches screens
      "\x1b[?1h",
      "\x1b[6n",
      "\x1b[c",
      "\x1b[>c",
      "\x1b[21t",
      "\x1b[5i",
      "\x1b[1;31",
      "\x1b",
      "\x07",
      "\x0e",
      "\x0f",
      "\t",
      "\x7f",
      "\x9b",
      "\x9d",
      "\xc2\x9b",      // CSI as UTF-8
      "\xc2\x9d",      // OSC as UTF-8
      "\xc0\x9b",      // overlong
      "\xed\xa0\x80",  // surrogate
      "\xe2\x94",      // cut short
  };
  for (std::string_view bytes : acting)
    EXPECT_TRUE(testing::find_unsafe_terminal_bytes(bytes).has_value())
        << ::testing::PrintToString(std::string(bytes));
  // With kProgramModes allowed, the alternate screen and auto-wrap switches pass, though ?1049h
  // alone fails the default check above.
  EXPECT_FALSE(testing::find_unsafe_terminal_bytes("\x1b[?1049h\x1b[?7l", testing::kProgramModes));
}

struct RowCheck {
  // Waits are counted from 0, one per key the script waits on; kIntro yields the intro at wait 0,
  // and each extra key adds one.
  int wait;  // index into the run's key waits, or kFinal
  int row;
  int column;
  std::string text;  // the row from `column` on, trailing blanks removed
};

struct HostileCase {
  const char* name;
  const char* file;       // in tests/hostile
  // Written over the generated file of that name after write_directory has run, so every other
  // file of the directory stays valid.
  const char* placed_as;  // the data file it replaces
  std::vector<int> keys;
  std::vector<RowCheck> rows;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
  return out << c.name;
}

// A small directory of three boards with every file, select.0 included.
void write_directory(const TempDataDir& dir) {
  testing::write_basic_directory(dir, testing::numbered_boards(3));
  // select.0 holds a header, two numbers and a label, so selection scripts have one page to open.
  dir.write_strings("select.0", {"--options--", "3", "1", "Plain option"});
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, ShowsHarmlessGlyphsAndEndsCleanly) {
  const HostileCase& c = GetParam();
  TempDataDir dir;
  write_directory(dir);
  // The hostile file replaces exactly one file of the fresh directory.
  dir.write_raw(c.placed_as, read_file(hostile_folder() / c.file));

  const HeadlessRun run = run_headless(dir.path(), c.keys);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error_text, "");
  for (const RowCheck& check : c.rows) {
    // Guards the index into run.waits below; kFinal is negative and so always passes here.
    ASSERT_LT(check.wait, static_cast<int>(run.waits.size()));
    // kFinal chooses the screen the run ended on instead of a key wait.
    const Frame& frame = check.wait == kFinal ? run.final_screen : run.waits[check.wait];
    EXPECT_EQ(row_from(frame, check.row, check.column), check.text)
        << "wait " << check.wait << ", row " << check.row;
  }
  expect_screens_reach_terminal_as_drawing(run);
}

const std::vector<int> kIntro = {};
// Key scripts: kMenu leaves the intro for the menu (wait 1), kSelection opens the selection page
// with 's' (wait 2) and returns to the menu with RETURN, and kFarewell quits from the menu with
// ESC (27).
const std::vector<int> kDetail = KeyScript().key(' ').key('\r');
const std::vector<int> kMenu = KeyScript().key(' ');
const std::vector<int> kSelection = KeyScript().key(' ').key('s').key(' ').key('\r');
const std::vector<int> kFarewell = KeyScript().key(' ').key(27);

// Expected rows are what the screen shows once the text files have been read and drawn; empty
// strings check that nothing stray reached the row.
const HostileCase kTextCases[] = {
    {"OscWindowTitle",
     "osc_title.str",
     "intro",
     kIntro,
     {{0, 1, 1, "]0;ownedTitle"}, {0, 2, 1, "]2;owned\\Second"}}},
    {"OscClipboard",
     "osc52_clipboard.str",
     "intro",
     kIntro,
     {{0, 1, 1, "]52;c;ZWNobyBvd25lZA==Clip"}}},
    {"DcsApcPmSos",
     "dcs_query.str",
     "intro",
     kIntro,
     {{0, 1, 1, "P$q\"p\\DCS"}, {0, 2, 1, "_apc\\^pm\\Xsos\\End"}}},
    {"AlternateScreenAndModes", "alt_screen.str", "intro", kIntro, {{0, 1, 1, "ABC=D"}}},
    {"CharsetShifts", "charset_shift.str", "intro", kIntro, {{0, 1, 1, "♫SO☼SI(0lqk(B)0#8"}}},
    {"EightBitC1Controls", "c1_controls.str", "intro", kIntro, {{0, 1, 1, "¢31m¥0;x£Éq£àì"}}},
    {"Queries", "queries.str", "intro", kIntro, {{0, 1, 1, "ok"}}},
    {"C0Controls", "c0_controls.str", "intro", kIntro, {{0, 1, 1, "a☺☻♥♦♣♠♂♀♫►◄‼↑→∟⌂z"}}},
    {"UnfinishedSequences",
     "unfinished_sequence.str",
     "intro",
     kIntro,
     {{0, 1, 1, ""}, {0, 2, 1, ""}, {0, 3, 1, ""}, {0, 4, 1, "next"}}},
    {"NoNul",
     "no_nul.str",
     "intro",
     kIntro,
     {{0, 1, 1, ""}, {0, 25, 28, "Press any key to continue."}}},
    {"LastStringWithoutNul",
     "last_string_no_nul.str",
     "intro",
     kIntro,
     {{0, 1, 1, "First"}, {0, 2, 1, ""}}},
    {"EmbeddedNuls",
     "embedded_nul.str",
     "intro",
     kIntro,
     {{0, 1, 1, "Hel"}, {0, 2, 1, "lo"}, {0, 3, 1, ""}, {0, 4, 1, ""}, {0, 5, 1, "end"}}},
    {"MarkerOnlyStrings", "marker_only.str", "intro", kIntro, {{0, 1, 1, ""}, {0, 3, 1, "after"}}},
    {"EmptyIntro",
     "empty.str",
     "intro",
     kIntro,
     {{0, 1, 1, ""}, {0, 25, 28, "Press any key to continue."}}},
    {"InjectionInDetail",
     "osc_title.str",
     "file0001",
     KeyScript().key(' ').key(keys::kDown).key('\r'),
     {{3, 2, 1, "]0;ownedTitle"}, {3, 25, 25, "Press any key to return to menu."}}},
    {"InjectionInFarewell", "dcs_query.str", "M2", kFarewell, {{kFinal, 1, 1, "P$q\"p\\DCS"}}},
};
// The case name becomes the test-name suffix, so names must be unique within each table and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(TextScreens, HostileFile, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case replaces the board file and checks the menu reached by kMenu at wait 1, where the
// header at column 50 shows how many records were actually read.
const HostileCase kInitCases[] = {
    {"CountMinusOne",
     "init_count_minus1",
     "init",
     kMenu,
     {{1, 3, 50, "Total number of BBS's:  3"}, {1, 8, 5, "Alpha"}, {1, 10, 5, "Gamma"}}},
    {"CountZeroWithRecords",
     "init_count_0",
     "init",
     kMenu,
     {{1, 3, 50, "Total number of BBS's:  0"}, {1, 6, 26, "Selection criteria too strict."}}},
    {"Count32767ShortFile",
     "init_count_32767",
     "init",
     kMenu,
     {{1, 3, 50, "Total number of BBS's:  2"}, {1, 9, 5, "Beta"}, {1, 10, 5, ""}}},
    {"Count65535ShortFile",
     "init_count_65535_short",
     "init",
     kMenu,
     {{1, 3, 50, "Total number of BBS's:  0"}, {1, 7, 32, "No BBS's selected."}}},
    {"OneByte", "init_one_byte", "init", kMenu, {{1, 4, 56, "Number selected:  0"}}},
    {"ControlBytesInNames",
     "init_hostile_names",
     "init",
     kMenu,
     {{1, 8, 5, "←]0;ownedName"}, {1, 9, 5, "¢2J♫☼←[?1049h"}}},
};
INSTANTIATE_TEST_SUITE_P(Init, HostileFile, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// kKeyFooter views a string literal, so data() is NUL-terminated and converts to the whole footer
// text.
const HostileCase kPageCases[] = {
    {"OptionRowsOffTheGrid",
     "page_rows_0_-5_99",
     "select.0",
     kSelection,
     {{2, 2, 1, "Row zeroRow minusRow far"},
      {2, 3, 2, "-->Row three"},
      {2, 24, 6, kKeyFooter.data()}}},
    {"ValuesZeroAndTwoToThe32",
     "page_values_0_2pow32",
     "select.0",
     kSelection,
     {{2, 2, 1, "    Zero"},
      {2, 3, 1, "    Wraps to zero"},
      {2, 4, 1, " -->Wraps to one"},
      // Chosen, the value 2^32 + 1 selects category 1, which no board has.
      {4, 6, 26, "Selection criteria too strict."}}},
    {"OnlyMarkers",
     "page_only_markers",
     "select.0",
     KeyScript().key(' ').key('s').key(keys::kDown).key(' ').key(keys::kLeft).key('\r'),
     {{2, 2, 1, ""}, {2, 24, 6, kKeyFooter.data()}, {6, 3, 50, "Total number of BBS's:  3"}}},
    {"ControlBytesInPageText",
     "page_hostile_text",
     "select.0",
     kSelection,
     {{2, 2, 1, "←]0;ownedFree"}, {2, 3, 2, "-->←P+q←\\Label¢6n"}}},
    {"ItemCutShort",
     "page_cut_item",
     "select.0",
     kSelection,
     {{2, 3, 2, "-->Whole"}, {2, 4, 1, ""}}},
};
INSTANTIATE_TEST_SUITE_P(SelectionPages, HostileFile, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files too large to keep in the corpus.
class LargeHostileFile : public ::testing::Test {
 protected:
  // Every test body starts from the same three-board directory and then overwrites one file.
  LargeHostileFile() { write_directory(dir_); }
  // A text file of `count` stored strings, each `text`.
  void write_repeated(std::string_view name, const std::string& text, int count) {
    // Each string is stored once and the stored bytes are repeated, instead of storing `count`
    // times.
    const std::string one = store_string(text);
    std::string all;
    all.reserve(one.size() * count);
    for (int i = 0; i < count; ++i)
      all += one;
    dir_.write_raw(name, all);
  }
  TempDataDir dir_;
};

TEST_F(LargeHostileFile, FloodOfTitleSequencesScrollsAsText) {
  std::string flood;
  // Each title sequence is six bytes, so the string holds as many whole sequences as fit within
  // kScreenStringBuffer - 1 bytes and none is cut in half.
  while (flood.size() + 6 <= kScreenStringBuffer - 1)
    flood += "\x1b]0;x\x07";
  write_repeated("intro", flood, 2000);  // 2 MB
  const HeadlessRun run = run_headless(dir_.path(), {' '});
  EXPECT_EQ(run.status, 0);
  const Frame& intro = run.waits.at(0);
  // Twelve glyphs from column 1 of row 10 are three whole repeats of "]0;x", so the escape and
  // bell bytes left no glyph behind.
  EXPECT_EQ(text_at(intro, 1, 10, 12), "]0;x]0;x]0;x");
  // The 26-character prompt sits on row 25 from column 28, below all the scrolled text.
  EXPECT_EQ(text_at(intro, 28, 25, 26), "Press any key to continue.");
  expect_screens_reach_terminal_as_drawing(run);
}

TEST_F(LargeHostileFile, FloodOfOverlongSequencesIsConsumed) {
  // Each string: a control sequence with 1,000 parameter bytes, then a word.
  const std::string overlong = "\x1b[" + std::string(1000, '1') + "mword";
  write_repeated("intro", overlong, 1000);
  const HeadlessRun run = run_headless(dir_.path(), {' '});
  EXPECT_EQ(run.status, 0);
  const Frame& intro = run.waits.at(0);
  EXPECT_EQ(trimmed_row(intro, 24), "word");
  // The overlong SGR set no colour: the word keeps the cell's colour.
  EXPECT_EQ(intro.at(1, 24).attribute, 0x07);
  expect_screens_reach_terminal_as_drawing(run);
}

TEST_F(LargeHostileFile, HugeStringIsCutToTheBufferAndTheNextOneStaysInStep) {
  // The first string is far longer than the buffer; "After" must still be read as the next string.
  dir_.write_raw("intro", store_string(std::string(100000, 'x')) + store_string("After"));
  const HeadlessRun run = run_headless(dir_.path(), {' '});
  EXPECT_EQ(run.status, 0);
  const Frame& intro = run.waits.at(0);
  // 1,025 characters: twelve whole rows and 65 more.
  EXPECT_EQ(trimmed_row(intro, 12), std::string(80, 'x'));
  // 12 × 80 = 960 characters fill rows 1 to 12, and the remaining 1,025 − 960 = 65 go on row 13.
  EXPECT_EQ(trimmed_row(intro, 13), std::string(65, 'x'));
  EXPECT_EQ(trimmed_row(intro, 14), "After");
}

TEST_F(LargeHostileFile, HugeStringWithoutNul) {
  // One MiB of the stored form of 'y' contains no terminator, so no string ever ends, and the
  // intro's first row stays blank.
  dir_.write_raw("intro", std::string(1 << 20, static_cast<char>(scramble_byte('y'))));
  const HeadlessRun run = run_headless(dir_.path(), {' '});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(trimmed_row(run.waits.at(0), 1), "");
}

TEST_F(LargeHostileFile, LongPageLabelIsCutToFortyCharacters) {
  // Two options follow the header: a 60-character label and "Next"; the page is wait 2 after SPACE
  // and 's'.
  dir_.write_strings("select.0", {"--options--", "3", "1", std::string(60, 'L'), "4", "2", "Next"});
  const HeadlessRun run = run_headless(dir_.path(), KeyScript().key(' ').key('s'));
  EXPECT_EQ(run.status, 0);
  const Frame& page = run.waits.at(2);
  // From column 5, only the first 40 of the 60 characters appear, and the next option is still on
  // its own row.
  EXPECT_EQ(row_from(page, 3, 5), std::string(40, 'L'));
  EXPECT_EQ(row_from(page, 4, 5), "Next");
}

TEST_F(LargeHostileFile, DirectoryOf32767BoardsPagesToTheEnd) {
  // kMaxRecords boards, numbered from 0, so the last is Board 32766.
  dir_.write_init(testing::numbered_boards(kMaxRecords));
  const HeadlessRun run =
      run_headless(dir_.path(), KeyScript().key(' ').key(keys::kEnd).key('\r').key(' ').key(27));
  EXPECT_EQ(run.status, 0);
  const Frame& last = run.waits.at(2);
  EXPECT_EQ(row_from(last, 3, 50), "Total number of BBS's:  32767");
  EXPECT_EQ(row_from(last, 8, 5), "Board 32760");
  EXPECT_EQ(row_from(last, 14, 5), "Board 32766");
  // The last page holds the seven boards 32760 to 32766 on rows 8 to 14, and row 15 is left empty.
  EXPECT_EQ(row_from(last, 15, 1), "");
  EXPECT_EQ(row_from(last, 14, 2), "-->Board 32766");
  EXPECT_TRUE(screen_has(last, "Last page - Press PG UP for previous screen."));
  // The last board's detail file name has five digits; it is not there.
  EXPECT_EQ(row_from(run.waits.at(3), 2, 33), "FILE READ ERROR!");
  // Returning from the detail screen keeps the cursor on the board it was opened from.
  EXPECT_EQ(row_from(run.waits.at(4), 14, 2), "-->Board 32766");
}

// The real program, keys from a file and the terminal's bytes to a file:
// the only sequences in them are the program's own.
class RealProgram : public ::testing::TestWithParam<HostileCase> {};

TEST_P(RealProgram, SendsNothingButDrawing) {
  // Runs the built program only when its build folder is named and the binary exists there.
  const char* build = std::getenv("BBSDIR_BUILD");
  if (build == nullptr || !std::filesystem::exists(std::filesystem::path(build) / "bbsdir")) {
    SKIP_UNLESS_CI("the bbsdir program is not built here");
  }
  const HostileCase& c = GetParam();
  TempDataDir dir;
  write_directory(dir);
  dir.write_raw(c.placed_as, read_file(hostile_folder() / c.file));
  std::string key_bytes;
  for (int key : c.keys) {
    // Each key is written as one byte to standard input, so only positive key codes can be sent
    // this way.
    ASSERT_GT(key, 0) << "only plain keys go through a file";
    key_bytes.push_back(static_cast<char>(key));
  }
  TempDataDir io;
  io.write_raw("keys", key_bytes);

  // The child runs the real program with its standard input, output and error redirected to files.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int in = ::open((io.path() / "keys").c_str(), O_RDONLY);
    const int out = ::open((io.path() / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((io.path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Distinct exit codes, 120 for setup failure and 121 for a failed exec, make either failure
    // show as a non-zero status in the parent. _exit skips the atexit handlers and the stdio
    // buffers copied from the test process.
    if (in < 0 || out < 0 || err < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    const std::string program = (std::filesystem::path(build) / "bbsdir").string();
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string out = read_file(io.path() / "out");
  EXPECT_FALSE(out.empty());
  // The program's own mode switches are allowed, and every other sequence in the output fails the
  // test.
  const auto problem = testing::find_unsafe_terminal_bytes(out, testing::kProgramModes, true);
  EXPECT_FALSE(problem.has_value()) << problem.value_or("");
  // Standard error must stay empty, just as error_text must in the headless runs.
  EXPECT_EQ(read_file(io.path() / "err"), "");
}

// Only cases whose keys are all positive can be sent as bytes; a case with no keys, such as
// kIntro, counts as plain.
std::vector<HostileCase> plain_key_cases() {
  std::vector<HostileCase> cases;
  for (std::span<const HostileCase> table :
       {std::span<const HostileCase>(kTextCases), std::span<const HostileCase>(kInitCases),
        std::span<const HostileCase>(kPageCases)}) {
    for (const HostileCase& c : table) {
      bool plain = true;
      for (int key : c.keys)
        plain = plain && key > 0;
      if (plain) cases.push_back(c);
    }
  }
  return cases;
}
INSTANTIATE_TEST_SUITE_P(HostileFiles, RealProgram, ::testing::ValuesIn(plain_key_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bbsdir
