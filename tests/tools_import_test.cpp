// `bbsdir-data import` as a publisher runs it: lists in, a source tree out
// that builds, checks clean and browses; bad lists refused with a message
// and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/keyboard.h"
#include "console/utf8.h"
#include "fixtures.h"
#include "tools/compiler/screen_drawing.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/listing_json.h"
#include "tools_test_support.h"

namespace bbsdir {
namespace {

namespace fs = std::filesystem;
using testing::KeyScript;
using testing::listing_of;
using testing::TempDataDir;
using testing::text_at;

// Builds the path of a fixture under tests/import: from the BBSDIR_SOURCE root when that variable
// is set, otherwise next to this source file's compile-time path.
std::string fixture(const std::string& name) {
  if (const char* source = std::getenv("BBSDIR_SOURCE"))
    return (fs::path(source) / "tests" / "import" / name).string();
  return (fs::path(__FILE__).parent_path() / "import" / name).string();
}

// One fixture per reader: INI dialing directory, guide CSV, JSON and plain CSV. The import summary
// in the first test counts all four together.
std::vector<std::string> all_fixtures() {
  return {fixture("dialing.lst"), fixture("bbslist.csv"), fixture("list.json"),
          fixture("boards.csv")};
}

// Builds the command line in a fixed order: "import", then the options, then the inputs, then the
// source folder as the last positional argument.
testing::ToolRun import(std::vector<std::string> inputs, const fs::path& source,
                        std::vector<std::string> options = {}) {
  std::vector<std::string> args{"import"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), inputs.begin(), inputs.end());
  args.push_back(source.string());
  return testing::run_tool(args);
}

// The error lines of a command's messages (warnings about the fixtures left out).
std::string errors_of(const std::string& messages) {
  std::string errors;
  std::size_t start = 0;
  while (start < messages.size()) {
    // On the last line, find returns npos, and substr with that length runs to the end of the
    // text. The break below then stops the loop.
    const std::size_t end = messages.find('\n', start);
    const std::string line = messages.substr(start, end - start);
    // Only lines marked ": error: " are kept. Warnings from the fixtures vary, so keeping them
    // would make exact comparisons fragile.
    if (line.find(": error: ") != std::string::npos) errors += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return errors;
}

// Joins the trimmed rows from first_row to last_row inclusive, one per line, so a search can match
// a whole screen line with its newline.
std::string screen_text(const Frame& frame, int first_row, int last_row) {
  std::string text;
  for (int row = first_row; row <= last_row; ++row)
    text += testing::trimmed_row(frame, row) + "\n";
  return text;
}

// A full run over the four fixtures: import and build, check the data, then browse every board's
// detail screen.
TEST(ImportCommand, ListsToABrowsableDirectory) {
  TempDataDir dir;
  const fs::path source = dir.path() / "src", data = dir.path() / "data";
  const auto run = import(all_fixtures(), source, {"--build", data.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Of the 21 boards read, 1 is merged, leaving 20. Duplicates kept apart stay in the count, so
  // they do not reduce it.
  EXPECT_TRUE(run.out.starts_with(
      "4 lists: 21 boards read, 20 kept, 1 merged, 1 duplicates kept apart, 1 name shortened, "
      "6 characters replaced\nedition: 2026-11-30\n"))
      << run.out;

  // The built data must pass check with no errors and no warnings.
  const auto check = testing::run_tool({"check", data.string()});
  EXPECT_EQ(check.status, 0);
  EXPECT_TRUE(check.out.ends_with(": 0 errors, 0 warnings\n")) << check.out;

  const tools::Listing listing = listing_of(source);
  ASSERT_EQ(listing.boards.size(), 20u);
  EXPECT_EQ(listing.edition, "2026-11-30");
  // Boards by name, case folded; Enter shows each, Space returns, Down moves on.
  KeyScript keys;
  for (std::size_t i = 0; i < listing.boards.size(); ++i)
    keys.key(kEnter).key(' ').key(testing::keys::kDown);
  keys.key(kEsc);
  const HeadlessRun browse = testing::run_after_intro(data, keys);
  // The second wait is taken as the menu frame shown after the intro.
  ASSERT_GE(browse.waits.size(), 2u);
  const Frame& menu = browse.waits[1];
  for (std::size_t slot = 0; slot < listing.boards.size(); ++slot) {
    const std::string& name = listing.boards[slot].menu_name;
    // Each menu column holds 12 slots, from screen row 8, with columns starting at 5 and 45. For
    // example, slot 13 lands at row 9, column 45.
    const int row = 8 + static_cast<int>(slot % 12), column = 5 + static_cast<int>(slot / 12) * 40;
    EXPECT_EQ(text_at(menu, column, row, static_cast<int>(count_characters(name))), name);
  }
  std::vector<const Frame*> details;
  for (const Frame& frame : browse.waits)
    if (testing::trimmed_row(frame, 25).find("Press any key to return to menu.") !=
        std::string::npos)
      details.push_back(&frame);
  // Detail screens are recognised by the return prompt on row 25, and there must be exactly one
  // per board.
  ASSERT_EQ(details.size(), listing.boards.size());
  tools::Cp437Fitter fitter;
  for (std::size_t i = 0; i < details.size(); ++i) {
    // The expected name is fitted to CP437 first, as the screen shows it, then cut to 30 bytes.
    // Only that prefix is looked for on rows 2 to 6.
    const std::string name = fitter.fit(listing.boards[i].name).substr(0, 30);
    EXPECT_NE(screen_text(*details[i], 2, 6).find(name), std::string::npos)
        << name << "\n"
        << screen_text(*details[i], 1, 25);
    EXPECT_EQ(testing::trimmed_row(*details[i], 1), "");
  }
}

// Checks the menu background drawn from the import's M1 screen. Its frame must leave every place
// the browser writes to blank.
TEST(ImportCommand, MenuBackgroundIsWholeAndLeavesTheBrowsersPlacesFree) {
  TempDataDir dir;
  ASSERT_EQ(
      import({fixture("list.json")}, dir.path() / "src", {"--build", (dir.path() / "d").string()})
          .status,
      0);
  const auto background = tools::draw_text_screen(dir.path() / "d" / "M1");
  ASSERT_TRUE(background);
  const std::string side = "\u2502", line = "\u2500";
  // The top border is 79 characters: the corner, one rule, " Boards " (8), 68 rules and the
  // closing corner.
  std::string top = "\u250c" + line + " Boards ", bottom = "\u2514";
  for (int i = 0; i < 68; ++i)
    top += line;
  // The bottom border is 79 characters: the corner and 38 rules, a junction under column 40, then
  // the same 38 rules and the closing corner. substr(3) drops the corner, which takes three bytes
  // in UTF-8.
  for (int i = 0; i < 38; ++i)
    bottom += line;
  EXPECT_EQ(text_at(*background, 1, 5, 79), top + "\u2510");
  EXPECT_EQ(text_at(*background, 1, 20, 79), bottom + "\u2534" + bottom.substr(3) + "\u2518");
  // The sides run down every row; the rule between the two columns of names
  // stops short of rows 6 to 8, where the empty-selection lines go.
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(text_at(*background, 1, row, 1), side) << row;
    EXPECT_EQ(text_at(*background, 79, row, 1), side) << row;
    // The centre rule in column 40 starts only at row 9, so the empty-selection text on rows 6 to
    // 8 can span the full width.
    EXPECT_EQ(text_at(*background, 40, row, 1), row <= 8 ? " " : side) << row;
  }
  for (int row : {6, 7, 8})
    EXPECT_EQ(text_at(*background, 2, row, 77), std::string(77, ' ')) << row;
  EXPECT_TRUE(testing::run_tool({"check", (dir.path() / "d").string()})
                  .out.ends_with(": 0 errors, 0 warnings\n"));

  // The browser's own places stay clear: row 1, the markers, the counts, the hints.
  const HeadlessRun run = testing::run_after_intro(dir.path() / "d", KeyScript().key(kEsc));
  const Frame& menu = run.waits.at(1);
  EXPECT_EQ(testing::trimmed_row(menu, 1), "");
  // The marker columns beside both name columns stay blank on the background, so the browser can
  // draw its selection markers there.
  for (int row = 9; row <= 19; ++row) {
    for (int column : {2, 3, 4, 42, 43, 44})
      EXPECT_EQ(text_at(menu, column, row, 1), " ");
  }
  // The browser's count label sits at row 3, column 50, so the import's screen must leave that
  // place free.
  EXPECT_EQ(text_at(menu, 50, 3, 29).substr(0, 22), "Total number of BBS's:");
  // No horizontal rule may reach the hint rows 21 to 25.
  for (int row = 21; row <= 25; ++row)
    EXPECT_EQ(testing::trimmed_row(menu, row).find("\u2500"), std::string::npos) << row;
}

// Each bad input must fail with exit status 1 and a single error line naming the file and, where
// known, the line. The source folder must not be created.
TEST(ImportCommand, BadListsAreRefusedWithTheirPlaceAndNothingIsWritten) {
  TempDataDir dir;
  std::string many = "name,address\n";
  for (int i = 0; i <= 32767; ++i)
    many += "Board " + std::to_string(i) + ",b" + std::to_string(i) + ".example.org\n";
  // Each case gives its own input file name and source folder, so a folder left by one case cannot
  // hide another case's failure.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    std::string message;  // after "FILE"
  } cases[] = {
      {"empty", "", {}, ": error: the file is empty"},
      {"blank", " \n\r\n\t\n", {}, ": error: the file is empty"},
      {"garbage",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\0",
                   12) +
           "\x01\x02\x03",
       {},
       ": error: binary data, not a BBS list"},
      {"prose",
       "Some boards I like:\nthe one down the road\n",
       {},
       ": error: cannot tell the list's format; name it with --format ini, guide-csv, json, csv, "
       "qodem or toml"},
      {"quote",
       "name,address\nOne,one.example.org\n\"Two, two.example.org\nThree,x\n",
       {},
       ":3: error: a quote opened here is never closed"},
      {"json",
       "[\n  {\"name\": \"One\",}\n]\n",
       {},
       ":2: error: invalid JSON: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"object",
       "{\"name\": \"One\"}",
       {},
       ": error: a BBS list in JSON is an array of boards; this is an object"},
      {"nosection",
       "; boards\nAddress=one.example.org\nPort=23\n",
       {},
       ": error: no [section]; a dialing-directory list names each board in brackets"},
      {"noboards", "name,address\n", {}, ": error: no boards in the list"},
      {"emptyarray", "[ ]", {}, ": error: no boards in the list"},
      {"noname",
       "host,port\none.example.org,23\n",
       {},
       ":1: error: the header names no column for the board's name (name or bbsName)"},
      {"encoding",
       "name\nOne\n",
       {"--encoding", "EBCDIC-NOPE"},
       ": error: unknown encoding \"EBCDIC-NOPE\" (try UTF-8, CP437 or WINDOWS-1252)"},
      {"toomany",
       many,
       {},
       ":32769: error: more than 32767 boards in the lists; a directory holds at most 32767, so "
       "reading stops here"},
  };
  for (const auto& c : cases) {
    const fs::path file = dir.path() / c.what, source = dir.path() / (std::string(c.what) + "-src");
    // Binary mode writes the bytes unchanged, including NULs and CR characters.
    std::ofstream(file, std::ios::binary) << c.bytes;
    const auto run = import({file.string()}, source, c.options);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, file.string() + c.message + "\n") << c.what;
    EXPECT_FALSE(fs::exists(source)) << c.what;
  }
  const fs::path missing = dir.path() / "missing";
  // A missing input fails the whole import even when the other list is good. The error output may
  // hold warnings from the fixture, so only its error lines are compared.
  const auto run = import({missing.string(), fixture("list.json")}, dir.path() / "m-src");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(errors_of(run.err),
            missing.string() + ": error: cannot read the file: No such file or directory\n");
  // A folder given as an input is refused with a message of its own.
  EXPECT_EQ(import({dir.path().string()}, dir.path() / "f-src").err,
            dir.path().string() + ": error: is a folder, not a list\n");
}

// Fields longer than their limits are cut, with a warning naming the field, its length and the new
// length. The name is cut from 1000 bytes to 400 and the description from 5000 to 2000. The result
// must still build and check clean.
TEST(ImportCommand, LongFieldsAreCutWithAWarning) {
  TempDataDir dir;
  const fs::path file = dir.path() / "long.csv";
  std::ofstream(file) << "name,address,description\n"
                      << std::string(1000, 'N') << ",one.example.org," << std::string(5000, 'd')
                      << "\n";
  const auto run =
      import({file.string()}, dir.path() / "src", {"--build", (dir.path() / "d").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(file.string() + ":2: warning: the name is 1000 bytes long; cut to 400\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(":2: warning: the description is 5000 bytes long; cut to 2000\n"),
            std::string::npos);
  // A third warning about the cut description is expected as well. Only the start of its wording
  // is checked here.
  EXPECT_NE(run.err.find(":2: warning: the description takes"), std::string::npos);
  const auto check = testing::run_tool({"check", (dir.path() / "d").string()});
  EXPECT_TRUE(check.out.ends_with(": 0 errors, 0 warnings\n")) << check.out;
}

// One board in two lists is one board where the entries share a host or an
// address; one name at another host is another board.
TEST(ImportCommand, ListsMergeAcrossInputsAndSortAsAsked) {
  // The JSON fixture gives 3 boards and more.csv gives 4, so 7 are read. "signal hill [SSH]"
  // merges into Signal Hill because the hosts match apart from case. "Another Name" merges into
  // Amiga Attic because host and port match. "SIGNAL HILL" at another host stays apart. That
  // leaves 5 boards.
  TempDataDir dir;
  const fs::path file = dir.path() / "more.csv";
  std::ofstream(file) << "name,address,port,protocol,software\n"
                         "zebra crossing,zebra.example.org,23,,\n"
                         "SIGNAL HILL,elsewhere.example.org,23,,\n"          // same name only
                         "signal hill [SSH],SIGNAL.example.org,2222,ssh,\n"  // same host
                         "Another Name,attic.example.net,2323,,Mystic\n";    // same address
  const auto run =
      import({fixture("list.json"), file.string()}, dir.path() / "src", {"--sort", "input"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("2 lists: 7 boards read, 5 kept, 2 merged,")) << run.out;
  const tools::Listing listing = listing_of(dir.path() / "src");
  std::vector<std::string> names;
  for (const tools::Board& board : listing.boards)
    names.push_back(board.name);
  // --sort input keeps the order boards were first read in. Merged entries leave no place of their
  // own.
  EXPECT_EQ(names, (std::vector<std::string>{"Signal Hill", "Amiga Attic", "Quiet Reading Room",
                                             "zebra crossing", "SIGNAL HILL"}));
  // Signal Hill's three services from the JSON fixture are followed by the merged SSH entry's port
  // 2222 as the fourth.
  ASSERT_EQ(listing.boards[0].services.size(), 4u);
  EXPECT_EQ(listing.boards[0].services[3].port, 2222);
}

// A list shaped like the telnet guide: a board's SSH entry of its own, one
// name at two hosts, nodes told apart only by a bracketed part, long names,
// empty location parts, a long web address and the new-user login.
TEST(ImportCommand, GuideTwinsNamesAndDetailScreens) {
  // Guide rows: Harbor Lights, its SSH twin on the same host, a namesake at another host, two
  // nodes told apart only by a bracketed part, and a long bracketed name. The twin merges, leaving
  // 5 boards. The two nodes and the long name make three shortened names.
  TempDataDir dir;
  const fs::path file = dir.path() / "guide.csv";
  const std::string url =
      "https://harbor.example.org/boards/harbor-lights/pages/about-the-board-and-its-sysop/"
      "index.html";
  std::ofstream(file)
      << "bbsName,bbsSysop,newLogin,TelnetAddress,bbsPort,sshPort,WebAddress,location,Modem,"
         "software\n"
      << "Harbor Lights,Hal Example,NEW,harbor.example.org,23,," << url
      << ",\"Helsinki, , Finland\",,Synchronet\n"
      << "Harbor Lights (SSH),Hal Example,NEW,harbor.example.org,,2222,,\"Helsinki, , Finland\",,"
         "Synchronet\n"
         "Harbor Lights,Other Example,,lights.example.net,23,,,\"Tampere, , Finland\",,Mystic\n"
         "Thirteenth (13th) Floor BBS: C64 [Node 1],Tee Example,,floor.example.org,6401,,,,,\n"
         "Thirteenth (13th) Floor BBS: C64 [Node 2],Tee Example,,floor.example.org,6402,,,,,\n"
         "Central Ontario Remote (Synchronet BBS for Ontario),Cee,,central.example.org,23,,,,,\n";
  const fs::path source = dir.path() / "src", data = dir.path() / "data";
  const auto run = import({file.string()}, source, {"--build", data.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(
      "1 list: 6 boards read, 5 kept, 1 merged, 1 duplicates kept apart, 3 names shortened"))
      << run.out;
  const std::string at = file.string() + ":";
  // The error output must match exactly: the namesake warning, then a menu-name clash for each
  // board that was renamed. The clash for the two nodes is reported in both directions, each
  // pointing at the other row.
  EXPECT_EQ(run.err,
            at + "4: warning: the same name as " + at +
                "2 at another host; both kept (--dedupe merges them)\n" + at +
                "4: warning: the menu name \"Harbor Lights\" would be the same as for " + at +
                "2; this board's is \"Harbor Lights 2\"\n" + at +
                "5: warning: the menu name \"Thirteenth (13th) Floor BBS: C64\" would be the "
                "same as for " +
                at + "6; this board's is \"Thirteenth (13th) Floor [Node 1]\"\n" + at +
                "6: warning: the menu name \"Thirteenth (13th) Floor BBS: C64\" would be the "
                "same as for " +
                at + "5; this board's is \"Thirteenth (13th) Floor [Node 2]\"\n");
  std::vector<std::string> menu;
  for (const tools::Board& board : listing_of(source).boards)
    menu.push_back(board.menu_name);
  // The menu names come out in name order. The nodes get back their bracketed parts, and the
  // namesake gets a number.
  EXPECT_EQ(menu, (std::vector<std::string>{"Central Ontario Remote", "Harbor Lights",
                                            "Harbor Lights 2", "Thirteenth (13th) Floor [Node 1]",
                                            "Thirteenth (13th) Floor [Node 2]"}));

  // The twins' detail screen, second in the menu.
  const HeadlessRun browse = testing::run_after_intro(
      data, KeyScript().key(testing::keys::kDown).key(kEnter).key(' ').key(kEsc));
  // The last frame showing the return prompt is taken as the detail screen. With one Enter in the
  // script, that is the detail screen of the second menu entry.
  const Frame* detail = nullptr;
  for (const Frame& frame : browse.waits)
    if (testing::trimmed_row(frame, 25).find("Press any key") != std::string::npos) detail = &frame;
  ASSERT_NE(detail, nullptr);
  const std::string screen = screen_text(*detail, 1, 25);
  // The merged twin shows both services. The location drops its empty middle part, so the three
  // parts become "Helsinki, Finland".
  for (const char* line :
       {"  Telnet ........... harbor.example.org, port 23\n",
        "  SSH .............. harbor.example.org, port 2222\n", "  New user login ... NEW\n",
        "  Location ......... Helsinki, Finland\n"})
    EXPECT_NE(screen.find(line), std::string::npos) << line << screen;
  // The web address whole, over two lines under the value's column.
  std::string web;
  // No row may exceed 79 characters. The web address starts after the 21-character label, and each
  // continuation row is indented by 21 spaces. Joining those tails until the address is complete
  // must give back the whole address.
  for (int row = 1; row <= 24; ++row) {
    const std::string text = testing::trimmed_row(*detail, row);
    EXPECT_LE(count_characters(text), 79u) << row;
    if (text.starts_with("  Web "))
      web = text.substr(21);
    else if (!web.empty() && web.size() < url.size() && text.starts_with(std::string(21, ' ')))
      web += text.substr(21);
  }
  EXPECT_EQ(web, url) << screen;

  // With --keep-twins, the SSH twin stays a board of its own: 6 boards are kept and none merged.
  const auto apart = import({file.string()}, dir.path() / "apart", {"--keep-twins"});
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_TRUE(apart.out.starts_with(
      "1 list: 6 boards read, 6 kept, 0 merged, 1 duplicates kept apart, 1 twins kept apart,"))
      << apart.out;
}

// A second import replaces a tree the import wrote earlier in full, so no detail file from the
// first list remains. A non-empty folder it did not write is refused and left untouched.
TEST(ImportCommand, ReplacesOnlyATreeItWrote) {
  TempDataDir dir;
  const fs::path source = dir.path() / "src";
  ASSERT_EQ(import({fixture("boards.csv")}, source).status, 0);
  ASSERT_EQ(import({fixture("list.json")}, source).status, 0);
  EXPECT_EQ(listing_of(source).boards.size(), 3u);
  EXPECT_FALSE(fs::exists(source / "details" / "prairie-wind.txt"));
  const fs::path other = dir.path() / "other";
  fs::create_directories(other);
  std::ofstream(other / "notes.txt") << "mine";
  // The folder holds only notes.txt and no boards.json, so import must refuse it.
  const auto run = import({fixture("list.json")}, other);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(errors_of(run.err),
            other.string() +
                ": error: exists and is neither empty nor a tree import wrote (with "
                "boards.json); give a new folder\n");
  EXPECT_EQ(testing::file_text(other / "notes.txt"), "mine");
  // Only src and other may remain in the temporary folder. Any extra entry means the import left a
  // working folder behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 2) << "a temporary folder was left behind";
}

// A layout file assigns facets to page-0 groups and to pages 1 and 2, keeps only the named
// software families, and defines interests by keywords. Each bad rule is then tried alone and must
// fail on the file's first line.
TEST(ImportCommand, LayoutFileSaysWhichFacetGoesWhere) {
  TempDataDir dir;
  const fs::path layout = dir.path() / "layout";
  std::ofstream(layout) << "# software first, keeping two families\n"
                           "group 0 software keep Synchronet, Mystic BBS\n"
                           "group 2 region\n"
                           "group 5 none\n"
                           "page 1 interests\n"
                           "page 2 none\n"
                           "interest Lighthouses = lighthouse, beacon\n";
  const auto run = import(all_fixtures(), dir.path() / "src",
                          {"--layout", layout.string(), "--build", (dir.path() / "d").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page0 = testing::file_text(dir.path() / "src" / "pages" / "select.0.txt");
  EXPECT_NE(page0.find("option 5 1 Synchronet\n"), std::string::npos) << page0;
  EXPECT_NE(page0.find("option 6 2 Mystic BBS\n"), std::string::npos) << page0;
  // Software outside the kept families is gathered under one "Other software" option.
  EXPECT_NE(page0.find("Other software\n"), std::string::npos);
  // No page-0 group mentions Telnet under this layout.
  EXPECT_EQ(page0.find("Telnet"), std::string::npos);
  EXPECT_NE(testing::file_text(dir.path() / "src" / "pages" / "select.1.txt").find("Door games"),
            std::string::npos);

  const struct {
    const char* rule;
    const char* message;
  } errors[] = {
      {"group 6 region", ":1: error: page 0 has groups 0 to 5, not \"6\""},
      {"group 1 colour", ":1: error: unknown facet \"colour\""},
      {"group 1 networks",
       ":1: error: networks can only go on page 1 or 2; a page-0 group holds one value a board"},
      {"page 3 interests", ":1: error: page must be 1 or 2, not \"3\""},
      {"shelf 1 region",
       ":1: error: unknown rule \"shelf\"; expected group, page, interest or platform"},
      {"group 1 fee only free", ":1: error: expected \"keep VALUE, VALUE ...\" after the facet"},
      {"interest = word", ":1: error: an interest or platform needs a label and at least one word"},
      {"group 3 place",
       ":1: error: place can only go on page 1 or 2; a page-0 group holds one value a board"},
  };
  for (const auto& error : errors) {
    // The layout file is truncated so it holds only the rule under test, which is why every
    // message points at the first line.
    std::ofstream(layout, std::ios::trunc) << error.rule << "\n";
    const auto bad =
        import({fixture("list.json")}, dir.path() / "bad", {"--layout", layout.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(errors_of(bad.err), layout.string() + error.message + "\n");
  }
}

// Command-line mistakes exit with 2, which keeps them apart from the data errors above that exit
// with 1. Only the first line of the error output is compared.
TEST(ImportCommand, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* first_line;
  } cases[] = {
      {{"import", "only-one"}, "bbsdir-data import: needs at least one INPUT and the SRC to write"},
      {{"import", "--format", "xml", "a", "b"},
       "bbsdir-data import: unknown format \"xml\" (ini, guide-csv, json, csv, qodem or toml)"},
      {{"import", "--sort", "size", "a", "b"},
       "bbsdir-data import: --sort takes name or input, not \"size\""},
      {{"import", "--frobnicate", "a", "b"}, "bbsdir-data import: unknown option --frobnicate"},
      {{"import", "a", "b", "--build"}, "bbsdir-data import: --build: 1 required DEST missing"},
  };
  for (const auto& c : cases) {
    const auto run = testing::run_tool(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line);
  }
}

}  // namespace
}  // namespace bbsdir
