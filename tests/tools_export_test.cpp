// export: the selection picks the boards the browser would show, every
// phone book format reads back through import's readers to the same boards
// and addresses, and bad requests fail with a clear message and no file.
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "fixtures.h"
#include "imported_tree_fixture.h"
#include "tools/base/diagnostics.h"
#include "tools/import/list_format.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder, with the imported tree written under "tree" by SetUp.
// Outputs named through out() land beside the tree in that same folder, so listing the folder
// shows the tree as well.
class Export : public ::testing::Test {
 protected:
  void SetUp() override { write_imported_tree(tree()); }
  fs::path tree() const { return dir_.path() / "tree"; }
  fs::path out(const std::string& name) const { return dir_.path() / name; }

  TempDataDir dir_;
};

// The names of the boards a JSON export holds.
std::vector<std::string> exported_names(const std::string& json) {
  // The diagnostics are collected only because the reader needs somewhere to put them; this helper
  // does not check them, while read_back below does.
  tools::Diagnostics diagnostics;
  const tools::ListFile file =
      tools::read_list_bytes(json, "export.json", tools::ListOptions{}, diagnostics);
  std::vector<std::string> names;
  // Names come out in the order the reader returns boards, so callers compare order as well as
  // content.
  for (const tools::ImportedBoard& board : file.read.boards)
    names.push_back(board.board.name);
  return names;
}

// Within one selection, ',' joins choices and ';' separates selections. Choices of one group match
// any of them; choices from different groups of page 0 must all match. Labels match without regard
// to case or surrounding spaces, and "pN:B" names page N bit B directly. The expected boards
// always follow the tree's order, not the order of the choices. "Games;Games" shows that a board
// matching two selections comes out once.
TEST_F(Export, SelectionPicksTheBoardsTheBrowserWouldShow) {
  const std::string harbor = "Harbor Lights, the \"original\"";
  const struct {
    std::string choices;
    std::vector<std::string> boards;
  } cases[] = {
      {"", {harbor, "Mesa Verde", "Twin", "twin", "Café ]Bracket["}},
      {"Europe", {harbor, "Twin", "Café ]Bracket["}},
      // One group of page 0: any of its choices.
      {"Europe,Americas", {harbor, "Mesa Verde", "Twin", "twin", "Café ]Bracket["}},
      // Two groups of page 0: one of each.
      {"Europe,Mystic", {harbor, "Café ]Bracket["}},
      {"europe , SYNCHRONET", {"Twin"}},
      // Pages 1 and 2 together: any of their choices.
      {"FidoNet,Games", {harbor, "Mesa Verde", "Café ]Bracket["}},
      {"Americas,fsxNet", {"twin"}},
      {"p0:1,p2:0", {"Mesa Verde"}},
      // Several selections: a board matching any.
      {"Europe,Synchronet;fsxNet", {"Twin", "twin"}},
      {"Games;Games", {"Mesa Verde", "Café ]Bracket["}},
  };
  for (const auto& c : cases) {
    // The export goes to standard output as JSON, and exported_names reads it back through
    // import's own reader.
    const ToolRun run =
        run_tool({"export", tree().string(), "--select", c.choices, "--to", "json"});
    EXPECT_EQ(run.status, 0) << c.choices << run.err;
    EXPECT_EQ(exported_names(run.out), c.boards) << c.choices;
  }
}

// Every bad selection must fail as a data error. The message names the tree and "--select", and
// the label appears as it was given, accents included. Standard output stays empty, so nothing
// half-written reaches it.
TEST_F(Export, SelectionErrorsNameTheLabel) {
  const struct {
    std::string choices;
    std::string error;
  } cases[] = {
      {"Europe,Atlantis", "no option is labelled \"Atlantis\""},
      {"Europe;Ätlantis", "no option is labelled \"Ätlantis\""},
      {"p1:Europe", "no option of select.1 is labelled \"p1:Europe\""},
      {"p1:Ärger", "no option of select.1 is labelled \"p1:Ärger\""},
      {"p0:27", "\"p0:27\": page 0 bit 27 is offered by no option of select.0"},
      {"Europe;", "selection 2 names no option"},
      {"Europe; ,", "selection 2 names no option"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_tool({"export", tree().string(), "--select", c.choices, "--to", "ini"});
    EXPECT_EQ(run.status, tools::kExitDataError) << c.choices;
    EXPECT_EQ(run.err, tree().string() + ": error: --select: " + c.error + "\n") << c.choices;
    EXPECT_EQ(run.out, "") << c.choices;
  }
}

// A call as read back: "name | protocol | address | port".
std::vector<std::string> calls_of(const tools::ListRead& read) {
  // A board with several services gives one line per service. The port is printed as a number, so
  // a service without one, like the dial-up number, shows 0.
  std::vector<std::string> calls;
  for (const tools::ImportedBoard& imported : read.boards)
    for (const tools::Service& service : imported.board.services)
      calls.push_back(imported.board.name + " | " + service.protocol + " | " + service.address +
                      " | " + std::to_string(service.port));
  return calls;
}

// What import makes of a phone book: its format told by content, as a user
// would give it.
tools::ListRead read_back(const std::string& format, const std::string& text) {
  // The name "book" has no extension, so the format must be recognised from the bytes alone. The
  // first check confirms the detection; the second demands a clean read and prints the first
  // message if there is one.
  tools::Diagnostics diagnostics;
  const tools::ListFile file =
      tools::read_list_bytes(text, "book", tools::ListOptions{}, diagnostics);
  EXPECT_EQ(tools::format_name(file.format), format);
  EXPECT_EQ(diagnostics.all().size(), 0u)
      << format << ": " << (diagnostics.all().empty() ? "" : diagnostics.all()[0].message);
  return file.read;
}

// Each format is written to a file and read back through import. The per-format lists differ only
// where a format splits or drops calls: ini and qodem share one list, TOML loses the RLogin and
// TLS calls, and CSV and JSON keep more of each board together.
TEST_F(Export, EveryFormatReadsBackToTheSameBoardsAndAddresses) {
  // The formats that keep one entry per call name the others by protocol,
  // and keep names unique without regard to case.
  const std::vector<std::string> per_call = {
      "Harbor Lights, the \"original\" | telnet | bbs.example.org | 23",
      "Harbor Lights, the \"original\" (SSH) | ssh | bbs.example.org | 2222",
      "Harbor Lights, the \"original\" (Dial-up) | modem | 555-0100 | 0",
      "Mesa Verde | rlogin | 192.0.2.7 | 513",
      "Mesa Verde (Telnet) | telnet | mesa.example.net | 2323",
      "Twin | telnet | twin.example.com | 23",
      "twin (2) | ssh | 2001:db8::5 | 22",
      "Café ]Bracket[ | telnets | cafe.example.org | 992",
  };
  // The TOML book keeps the calls its program can make: no RLogin, no TLS.
  const std::vector<std::string> per_toml_call = {
      "Harbor Lights, the \"original\" | telnet | bbs.example.org | 23",
      "Harbor Lights, the \"original\" (SSH) | ssh | bbs.example.org | 2222",
      "Harbor Lights, the \"original\" (Dial-up) | modem | 555-0100 | 0",
      "Mesa Verde (Telnet) | telnet | mesa.example.net | 2323",
      "Twin | telnet | twin.example.com | 23",
      "twin (2) | ssh | 2001:db8::5 | 22",
  };
  // CSV keeps a telnet address, an SSH port on its host and a telephone
  // number in one row; other services take rows of their own.
  const std::vector<std::string> per_row = {
      "Harbor Lights, the \"original\" | telnet | bbs.example.org | 23",
      "Harbor Lights, the \"original\" | ssh | bbs.example.org | 2222",
      "Harbor Lights, the \"original\" | modem | 555-0100 | 0",
      "Mesa Verde | rlogin | 192.0.2.7 | 513",
      "Mesa Verde (Telnet) | telnet | mesa.example.net | 2323",
      "Twin | telnet | twin.example.com | 23",
      "twin (2) | ssh | 2001:db8::5 | 22",
      "Café ]Bracket[ | telnets | cafe.example.org | 992",
  };
  // JSON keeps the boards whole.
  const std::vector<std::string> per_board = {
      "Harbor Lights, the \"original\" | telnet | bbs.example.org | 23",
      "Harbor Lights, the \"original\" | ssh | bbs.example.org | 2222",
      "Harbor Lights, the \"original\" | modem | 555-0100 | 0",
      "Mesa Verde | rlogin | 192.0.2.7 | 513",
      "Mesa Verde | telnet | mesa.example.net | 2323",
      "Twin | telnet | twin.example.com | 23",
      "twin | ssh | 2001:db8::5 | 22",
      "Café ]Bracket[ | telnets | cafe.example.org | 992",
  };
  // Pointers let ini and qodem share the same expected list.
  const std::pair<std::string, const std::vector<std::string>*> formats[] = {
      {"ini", &per_call}, {"qodem", &per_call}, {"toml", &per_toml_call},
      {"csv", &per_row},  {"json", &per_board},
  };
  for (const auto& [format, expected] : formats) {
    const fs::path file = out("book." + format);
    const ToolRun run = run_tool({"export", tree().string(), "--to", format, file.string()});
    ASSERT_EQ(run.status, 0) << format << run.err;
    // When a file is named, standard output must stay empty and standard error carries only the
    // one-line summary.
    EXPECT_EQ(run.out, "") << format;
    // The summary counts boards, not calls, so TOML still reports 5 of 5 even though two calls are
    // left out.
    EXPECT_EQ(run.err, "bbsdir-data: 5 of 5 boards exported as " + format + "\n");
    EXPECT_EQ(calls_of(read_back(format, file_text(file))), *expected) << format;
  }
}

// Names starting with '=', '-', '+' or '@' must be written with a leading apostrophe so a
// spreadsheet does not read them as formulas. "'Quoted' Board" is checked without an extra
// apostrophe, since its search string would not match a doubled one. Reading back must give all
// five original names, so the reader strips only the guard apostrophes.
TEST_F(Export, CsvCellsNeverStartAFormulaAndReadBackAsTheyWere) {
  const fs::path list = out("formulas.csv"), first = out("first"), book = out("book.csv");
  const std::vector<std::string> names = {"=HYPERLINK(\"http://x.example\";\"y\")", "-=Dark Side=-",
                                          "+Plus Board", "@At Board", "'Quoted' Board"};
  {
    // The list is built by hand with every name quoted and inner quotes doubled. The addresses b0
    // to b4.example.org keep the five boards distinct.
    std::ofstream file(list);
    file << "name,address\n";
    for (std::size_t i = 0; i < names.size(); ++i)
      file << "\"" << std::regex_replace(names[i], std::regex("\""), "\"\"") << "\",b" << i
           << ".example.org\n";
  }
  // Going from CSV list to tree to CSV book tests the exporter's CSV, not this hand-made one.
  ASSERT_EQ(run_tool({"import", list.string(), first.string()}).status, 0);
  ASSERT_EQ(run_tool({"export", first.string(), "--to", "csv", book.string()}).status, 0);
  const std::string csv = file_text(book);
  // The HYPERLINK name contains quotes, so its cell is quoted and the guard apostrophe sits inside
  // the opening quote.
  for (const char* guarded : {"\n\"'=HYPERLINK(", "\n'-=Dark Side=-,", "\n'+Plus Board,",
                              "\n'@At Board,", "\n'Quoted' Board,"})
    EXPECT_NE(csv.find(guarded), std::string::npos) << guarded << " in:\n" << csv;
  const ToolRun back = run_tool({"import", book.string(), out("second").string()});
  ASSERT_EQ(back.status, 0) << back.err;
  std::vector<std::string> read;
  for (const tools::Board& board : listing_of(out("second")).boards)
    read.push_back(board.name);
  // Both sides are sorted, so only the set of names is compared, not the order import gives them.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, sorted);
}

// "Twin" and "twin" are two boards of the tree; every phone book brings
// them back as those two, even where the book had to number one of them.
TEST_F(Export, NamesThatDifferOnlyInCaseComeBackAsTwoBoards) {
  // Every format is tried both without and with --dedupe. Either way the two boards whose names
  // differ only in case must stay two, each with its own address.
  for (const char* format : {"ini", "qodem", "toml", "csv", "json"}) {
    const fs::path book = out(std::string("book.") + format);
    ASSERT_EQ(run_tool({"export", tree().string(), "--to", format, book.string()}).status, 0);
    for (const bool dedupe : {false, true}) {
      const fs::path back = out(std::string("back-") + format + (dedupe ? "-dedupe" : ""));
      std::vector<std::string> args = {"import", book.string(), back.string()};
      // The flag goes right after "import", ahead of the two paths.
      if (dedupe) args.insert(args.begin() + 1, "--dedupe");
      const ToolRun run = run_tool(args);
      ASSERT_EQ(run.status, 0) << format << run.err;
      std::vector<std::string> twins;
      for (const tools::Board& board : listing_of(back).boards)
        if (board.name == "Twin" || board.name == "twin")
          twins.push_back(board.name + " " + board.services.at(0).address);
      std::sort(twins.begin(), twins.end());
      EXPECT_EQ(twins, (std::vector<std::string>{"Twin twin.example.com", "twin 2001:db8::5"}))
          << format << (dedupe ? " --dedupe" : "");
    }
  }
}

TEST_F(Export, JsonCarriesEveryFieldOfABoard) {
  // The FidoNet selection must give exactly one board, and the test compares it with the first
  // board of the listing.
  const ToolRun run = run_tool({"export", tree().string(), "--select", "FidoNet", "--to", "json"});
  const tools::ListRead read = read_back("json", run.out);
  ASSERT_EQ(read.boards.size(), 1u);
  // Names and services are covered by the read-back test above; these checks cover every other
  // field JSON must carry.
  const tools::Board& board = read.boards[0].board;
  const tools::Board expected = imported_tree_listing().boards[0];
  EXPECT_EQ(board.web, expected.web);
  EXPECT_EQ(board.location, expected.location);
  EXPECT_EQ(board.software, expected.software);
  EXPECT_EQ(board.sysop, expected.sysop);
  EXPECT_EQ(board.nodes, expected.nodes);
  EXPECT_EQ(board.networks, expected.networks);
  EXPECT_EQ(board.description, expected.description);
  EXPECT_EQ(board.first_online, expected.first_online);
  EXPECT_EQ(board.updated, expected.updated);
  EXPECT_EQ(board.verified, expected.verified);
}

TEST_F(Export, TomlPhoneBookIsValidTomlWithTheExpectedTables) {
  // The Synchronet selection gives Mesa Verde and Twin.
  const ToolRun run =
      run_tool({"export", tree().string(), "--select", "Synchronet", "--to", "toml"});
  const toml::table book = toml::parse(run.out);
  EXPECT_EQ(book["version"].value<std::string>(), "1.1.0");
  const toml::array* addresses = book["addresses"].as_array();
  ASSERT_NE(addresses, nullptr);
  ASSERT_EQ(addresses->size(), 2u);  // Mesa Verde's RLogin call is left out
  // The TOML address holds host and port joined by ':', unlike the separate port fields of the
  // other formats.
  const toml::table& first = *addresses->get(0)->as_table();
  EXPECT_EQ(first["system_name"].value<std::string>(), "Mesa Verde (Telnet)");
  EXPECT_EQ(first["address"].value<std::string>(), "mesa.example.net:2323");
  EXPECT_EQ(first["protocol"].value<std::string>(), "Telnet");
  EXPECT_EQ(addresses->get(1)->as_table()->at("address").value<std::string>(),
            "twin.example.com:23");
}

TEST_F(Export, QodemEntriesDialInAnsiWithThePcCodePage) {
  // Every field qodem writes, in its order, with nothing around the '='.
  const auto entry = [](const std::string& head, const std::string& method) {
    return "\n[entry]\n" + head +
           "username=\npassword=\ntagged=false\ndoorway=config\nmethod=" + method +
           "\nemulation=ANSI\ncodepage=CP437\nquicklearn=false\nuse_modem_cfg=true\n"
           "baud=115200\ndata_bits=8\nparity=none\nstop_bits=1\nxonxoff=false\nrtscts=true\n"
           "lock_dte_baud=true\ntimes_on=0\nuse_default_toggles=true\ntoggles=0\nlast_call=0\n"
           "script_filename=\ncapture_filename=\ntranslate_8bit_filename=\n"
           "translate_unicode_filename=\nkeybindings_filename=\n";
  };
  // "p0:1,p2:0" selects only Mesa Verde, whose two services become two entries, RLogin first.
  const ToolRun run =
      run_tool({"export", tree().string(), "--select", "p0:1,p2:0", "--to", "qodem"});
  EXPECT_EQ(run.out,
            "# Phone book written by bbsdir-data export (edition 2026-12-01)\n" +
                entry("name=Mesa Verde\naddress=192.0.2.7\nport=513\n", "RLOGIN") +
                entry("name=Mesa Verde (Telnet)\naddress=mesa.example.net\nport=2323\n", "TELNET"));
}

TEST_F(Export, TreeWithoutBoardsJsonNeedsAnImport) {
  // Without boards.json the tree has no addresses to export, so the run fails as a data error
  // naming the tree.
  fs::remove(tree() / "boards.json");
  const ToolRun run = run_tool({"export", tree().string(), "--to", "ini"});
  EXPECT_EQ(run.status, tools::kExitDataError);
  EXPECT_EQ(
      run.err,
      tree().string() +
          ": error: no boards.json: export needs a source tree made by "
          "`bbsdir-data import`, which keeps the boards' addresses there, or a data folder built "
          "from one\n");
}

TEST_F(Export, BoardsJsonOutOfStepWithTheBoardListIsAnError) {
  // boards.json is rewritten with one board fewer than boards.txt still lists. The error names
  // boards.json and gives both counts, 4 and 5.
  tools::Listing listing = imported_tree_listing();
  listing.boards.pop_back();
  write_tree(tree(), {{"boards.json", tools::write_listing(listing)}});
  const ToolRun run = run_tool({"export", tree().string(), "--to", "ini"});
  EXPECT_EQ(run.status, tools::kExitDataError);
  EXPECT_EQ(run.err, (tree() / "boards.json").string() +
                         ": error: holds 4 boards and boards.txt 5; they must list the same "
                         "boards in the same order\n");
}

// Each bad command line exits with the usage status. The message names the subcommand and ends
// with the hint to run --help.
TEST_F(Export, BadCommandLinesAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--to", "vcard"},
       "unknown format \"vcard\"; the formats are ini, qodem, toml, "
       "csv, json"},
      {{}, "--to FORMAT is needed (ini, qodem, toml, csv, json)"},
      {{"--to"}, "--to: 1 required FORMAT missing"},
      {{"--to", "ini", "a", "b"}, "unexpected argument \"b\""},
      {{"--to", "ini", "--fast"}, "unknown option --fast"},
      // What the terminal would act on is shown escaped.
      {{"--to", "\x1b]0;x\a"},
       "unknown format \"\\e]0;x\\x07\"; the formats are ini, qodem, toml, csv, json"},
  };
  for (const auto& c : cases) {
    // The tree path always comes first, and each case's arguments follow it.
    std::vector<std::string> args = {"export", tree().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = run_tool(args);
    EXPECT_EQ(run.status, tools::kExitUsage);
    EXPECT_EQ(run.err, "bbsdir-data export: " + c.message + "\nTry 'bbsdir-data export --help'.\n");
  }
}

// The three targets are an existing folder, a path whose parent is missing, and a path whose
// parent is a plain file. Each error names the target with the reason. Afterwards the folder must
// still be empty and the plain file unchanged, so no staged file survives a failure.
TEST_F(Export, UnwritableOutputLeavesNothingBehind) {
  write_tree(dir_.path(), {{"plain-file", "x"}});
  const fs::path folder = out("books");
  fs::create_directories(folder);
  const struct {
    fs::path target;
    std::string reason;
  } cases[] = {
      {folder, "is a folder; give a file name"},
      {out("missing") / "book.ini", "cannot write it: No such file or directory"},
      {out("plain-file") / "book.ini", "cannot write it: Not a directory"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_tool({"export", tree().string(), "--to", "ini", c.target.string()});
    EXPECT_EQ(run.status, tools::kExitDataError);
    EXPECT_EQ(run.err, c.target.string() + ": error: " + c.reason + "\n");
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(file_text(out("plain-file")), "x");
}

TEST_F(Export, ReplacesAnExistingFileWhole) {
  const fs::path file = out("book.csv");
  write_tree(dir_.path(), {{"book.csv", "old contents"}});
  ASSERT_EQ(run_tool({"export", tree().string(), "--to", "csv", file.string()}).status, 0);
  EXPECT_EQ(file_text(file).substr(0, 5), "name,");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"book.csv", "tree"}));
}

}  // namespace
}  // namespace bbsdir::testing
