// The list readers of `bbsdir-data import`, on small invented lists that
// carry the quirks of the lists people publish.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "console/utf8.h"
#include "tools/composer/name_shortening.h"
#include "tools/import/board_merge.h"
#include "tools/import/list_format.h"
#include "tools/import/text_encoding.h"
#include "tools/listing/cp437_fit.h"

namespace bbsdir::tools {
namespace {

// Builds the path of a fixture under tests/import. When BBSDIR_SOURCE is set, that root is used;
// otherwise the path is found next to this source file's compile-time location. That fallback
// holds only while that path still exists where the test runs.
std::string fixture(const std::string& name) {
  if (const char* source = std::getenv("BBSDIR_SOURCE"))
    return (std::filesystem::path(source) / "tests" / "import" / name).string();
  return (std::filesystem::path(__FILE__).parent_path() / "import" / name).string();
}

// Holds the parsed list together with the diagnostics gathered while reading it, so a failed
// assertion can print what the reader said.
struct Fixture {
  ListFile file;
  Diagnostics diagnostics;
};

// Reads with default ListOptions, so the tests below depend on the reader detecting the format and
// the encoding from the content alone.
Fixture read_fixture(const std::string& name) {
  Fixture read;
  read.file = read_list_file(fixture(name), ListOptions{}, read.diagnostics);
  return read;
}

// Returns the first board whose name matches exactly, with case counting. If none matches, it
// records a non-fatal failure and returns a static default Board. The caller then gets a valid
// reference, and its later expectations still run and fail on empty fields.
const Board& board_named(const ListFile& file, const std::string& name) {
  for (const ImportedBoard& board : file.read.boards)
    if (board.board.name == name) return board.board;
  ADD_FAILURE() << "no board named " << name;
  static const Board none;
  return none;
}

// Joins the services as "protocol:address:port" with single spaces, in stored order. For example,
// telnet and ssh services on host h with ports 23 and 22 give "telnet:h:23 ssh:h:22". An empty
// service list gives "".
std::string services_of(const Board& board) {
  std::string out;
  for (const Service& service : board.services)
    out += (out.empty() ? "" : " ") + service.protocol + ":" + service.address + ":" +
           std::to_string(service.port);
  return out;
}

// Formats every diagnostic in the order Diagnostics::all() returns it. Tests can then compare the
// whole list, and any missing or extra message fails the comparison.
std::vector<std::string> messages(const Diagnostics& diagnostics) {
  std::vector<std::string> out;
  for (const Diagnostic& diagnostic : diagnostics.all())
    out.push_back(format_diagnostic(diagnostic));
  return out;
}

// An INI dialing directory. The cases fix how a board's type, address and port are resolved;
// afterwards the board count and the diagnostics pin how repeats are handled.
TEST(ImportIni, DialingDirectoryQuirks) {
  const Fixture read = read_fixture("dialing.lst");
  // On failure, prints the formatted diagnostics so the reason the read was refused is visible.
  ASSERT_TRUE(read.file.ok) << testing::PrintToString(messages(read.diagnostics));
  EXPECT_EQ(read.file.format, ListFormat::kIni);
  // The encoding is judged from the bytes, since no encoding is given in ListOptions.
  EXPECT_EQ(read.file.encoding, "WINDOWS-1252");
  const struct {
    const char* name;
    const char* services;
  } cases[] = {
      // The defaults section gives the type where the board names none.
      {"Tinbox ][", "ssh:tinbox.example.org:22"},
      // The user part is dropped; a port in the address wins over Port.
      {"Harbor Light BBS", "telnet:harbor.example.net:6400"},
      {"Granite Peak", "ssh:192.0.2.10:2001"},
      {"Owl Roost", "rlogin:owl.example.com:513"},
      {"Cedar Shell", "ssh:cedar.example.org:22"},
      {"Lantern TLS", "telnets:lantern.example.com:992"},
      {"Dial Tone Exchange", "modem:555-0142:0"},
      // Stray blanks and a no-break space inside the address go.
      {"Spaced Out", "ssh:spaced.example.org:22"},
  };
  // Each expected board is looked up by name, so an entry missing from the read fails here with
  // its name rather than as a count mismatch.
  for (const auto& expected : cases)
    EXPECT_EQ(services_of(board_named(read.file, expected.name)), expected.services)
        << expected.name;
  // Duplicate keys and sections: the first wins.
  EXPECT_EQ(read.file.read.boards.size(), std::size(cases));
  // The description keeps the typographic apostrophe and ellipsis as Unicode after decoding.
  // Fitting to CP437 is not done at read time.
  EXPECT_EQ(board_named(read.file, "Tinbox ][").description,
            std::vector<std::string>{"Apple \u2019 fans welcome \u2026 since 1989"});
  // Exactly one diagnostic is expected: the repeated section, which points back to where the first
  // one began. Duplicate keys inside a section draw no message of their own.
  EXPECT_EQ(messages(read.diagnostics),
            std::vector<std::string>{
                fixture("dialing.lst") +
                ":21: warning: section [granite peak] repeats the one on line 17; the first is "
                "kept"});
}

// Guide-style CSV with its own column names. It covers quoted commas, blank ports, multi-part
// locations and rows that yield more than one service.
TEST(ImportGuideCsv, GuideColumnsAndQuirks) {
  const Fixture read = read_fixture("bbslist.csv");
  ASSERT_TRUE(read.file.ok) << testing::PrintToString(messages(read.diagnostics));
  EXPECT_EQ(read.file.format, ListFormat::kGuideCsv);
  // The name keeps its accented letter and curly quotes as decoded.
  const Board& cafe = board_named(read.file, "Caf\u00e9 \u201cLe Modem\u201d");
  EXPECT_EQ(services_of(cafe), "telnet:cafe.example.net:2323");
  EXPECT_EQ(cafe.sysop, "Pierre Exemple");
  EXPECT_EQ(cafe.new_user_login, "new");  // what a new user types at the login prompt
  // The location is kept verbatim, including its empty middle part, while the country is taken
  // from it separately.
  EXPECT_EQ(cafe.location, "Lyon, , France");
  EXPECT_EQ(cafe.country, "France");
  EXPECT_EQ(cafe.software, "Synchronet 3.19b, Win32");  // a comma inside quotes
  const Board& reading = board_named(read.file, "The Quiet Reading Room");
  // An empty bbsPort column falls back to telnet's port 23 instead of failing or giving port 0.
  EXPECT_EQ(services_of(reading), "telnet:reading.example.org:23");  // blank bbsPort
  EXPECT_EQ(reading.country, "United States");
  EXPECT_EQ(reading.web, "https://reading.example.org");
  const Board& relay = board_named(read.file, "Northern Relay");
  // One row with both a telnet address and an SSH port gives two services on the same host, telnet
  // first.
  EXPECT_EQ(services_of(relay), "telnet:relay.example.com:23 ssh:relay.example.com:2222");
  EXPECT_EQ(relay.country, "Norway");  // a location of four parts
  // A Modem column adds a modem service after the telnet one. Its port shows as 0 because a phone
  // number has no port.
  EXPECT_EQ(services_of(board_named(read.file, "Retro Rescue Station")),
            "telnet:retro.example.org:23 modem:555-0199:0");
}

// The guide lists a board's SSH call as an entry of its own ("Northern
// Relay (SSH)", one host): merged. "Retro Rescue Station (1)" at another
// host may be another board: kept, and merged with --dedupe.
TEST(ImportGuideCsv, TwinsMergeAndNamesakesMergeWithDedupe) {
  // The same read is merged three times with different options. The counts show how the options
  // choose between twins (the same host) and namesakes (the same name at another host).
  Fixture read = read_fixture("bbslist.csv");
  const std::size_t entries = read.file.read.boards.size();
  Diagnostics diagnostics;
  // With default options only the same-host "(SSH)" twin is merged. The namesake is counted as a
  // duplicate but kept, so there is exactly one board fewer than entries.
  const MergeOutcome kept = merge_boards(read.file.read.boards, MergeOptions{}, diagnostics);
  EXPECT_EQ(kept.merged, 1);
  EXPECT_EQ(kept.duplicates, 1);
  EXPECT_EQ(kept.boards.size(), entries - 1);
  // With the first option flag set, the namesake is merged too: the result has two merges and two
  // boards fewer than entries.
  const MergeOutcome merged =
      merge_boards(read.file.read.boards, MergeOptions{true, false}, diagnostics);
  EXPECT_EQ(merged.merged, 2);
  ASSERT_EQ(merged.boards.size(), entries - 2);
  for (const ImportedBoard& board : merged.boards) {
    if (board.board.name == "Retro Rescue Station") {
      // The namesake's telnet service at the other host is appended after the board's own telnet
      // and modem services.
      EXPECT_EQ(services_of(board.board),
                "telnet:retro.example.org:23 modem:555-0199:0 telnet:retro2.example.org:23");
    }
    if (board.board.name.starts_with("Northern Relay")) {
      // After the merge, the twin's bracketed suffix is gone and the plain name remains.
      EXPECT_EQ(board.board.name, "Northern Relay");
    }
  }
  // With the second flag set, twins are kept apart and nothing merges, so the board count equals
  // the entry count and twins_kept records the one twin.
  const MergeOutcome apart =
      merge_boards(read.file.read.boards, MergeOptions{false, true}, diagnostics);
  EXPECT_EQ(apart.twins_kept, 1);
  EXPECT_EQ(apart.boards.size(), entries);
}

// The JSON reader fills every board field it knows. Array entries that are not usable boards are
// skipped with a warning instead of failing the file.
TEST(ImportJson, EveryFieldOfTheListModule) {
  const Fixture read = read_fixture("list.json");
  ASSERT_TRUE(read.file.ok);
  EXPECT_EQ(read.file.format, ListFormat::kJson);
  ASSERT_EQ(read.file.read.boards.size(), 3u);
  const Board& hill = board_named(read.file, "Signal Hill");
  // A modem service keeps the phone number, spaces included, as its address, with port 0.
  EXPECT_EQ(services_of(hill),
            "telnet:signal.example.org:23 ssh:signal.example.org:22 modem:+1 555 0100:0");
  EXPECT_EQ(hill.sysop, "Sam Example, Jo Example");
  EXPECT_EQ(hill.nodes, 12);
  EXPECT_EQ(hill.networks, (std::vector<std::string>{"FidoNet", "fsxNet"}));
  EXPECT_EQ(hill.description.size(), 5u);
  EXPECT_EQ(hill.web, "https://signal.example.org");
  EXPECT_EQ(hill.first_online, "1994-03-01");
  EXPECT_EQ(hill.updated, "2026-11-20");
  EXPECT_EQ(hill.verified, "2026-11-28");
  EXPECT_EQ(hill.country, "Canada");
  const Board& attic = board_named(read.file, "Amiga Attic");
  EXPECT_EQ(services_of(attic), "telnet:attic.example.net:2323");
  EXPECT_EQ(attic.sysop, "Al Example");
  EXPECT_EQ(attic.country, "United Kingdom");
  EXPECT_EQ(services_of(board_named(read.file, "Quiet Reading Room")),
            "rlogin:reading.example.org:513");
  // Five entries give three boards. Entries are counted by their 1-based position in the array:
  // entry 4 (not an object) and entry 5 (no name) are left out with warnings.
  EXPECT_EQ(messages(read.diagnostics),
            (std::vector<std::string>{
                fixture("list.json") + ": board 4: warning: not an object; left out",
                fixture("list.json") + ": board 5: warning: no name; left out"}));
}

// Each malformed text is read in memory under the name "list.json", and the file is then refused.
// The message gives the text line holding the bad value, which is the third line in all three
// cases. The JSON library's own wording is kept.
TEST(ImportJson, BadJsonIsAnErrorWithItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[\n{\"name\": \"A\",\n \"port\": 1e400}\n]",
       "list.json:3: error: invalid JSON: number overflow parsing '1e400'"},
      {"[\n{\"name\": \"A\",\n \"port\": -1e999}]",
       "list.json:3: error: invalid JSON: number overflow parsing '-1e999'"},
      {"[\n{\"name\": \"A\",\n \"port\": }]",
       "list.json:3: error: invalid JSON: syntax error while parsing value - unexpected '}'; "
       "expected '[', '{', or a literal"},
  };
  // A fresh Diagnostics per case keeps messages from one case out of the next comparison.
  for (const auto& c : cases) {
    Diagnostics diagnostics;
    const ListFile file = read_list_bytes(c.text, "list.json", ListOptions{}, diagnostics);
    EXPECT_FALSE(file.ok);
    EXPECT_EQ(messages(diagnostics), std::vector<std::string>{c.message}) << c.text;
  }
}

// Plain CSV whose header uses recognised column names. The values are normalised: country from
// location, networks split into a list, and fee reduced to free or fee.
TEST(ImportCsv, AnyHeaderWithKnownNames) {
  const Fixture read = read_fixture("boards.csv");
  ASSERT_TRUE(read.file.ok);
  EXPECT_EQ(read.file.format, ListFormat::kCsv);
  const Board& wind = board_named(read.file, "Prairie Wind");
  EXPECT_EQ(services_of(wind), "telnet:prairie.example.com:23");
  EXPECT_EQ(wind.location, "Wichita, KS, USA");
  // A location ending in "USA" yields the country "United States", so the country is normalised
  // rather than copied.
  EXPECT_EQ(wind.country, "United States");
  EXPECT_EQ(wind.nodes, 4);
  EXPECT_EQ(wind.networks, (std::vector<std::string>{"FidoNet", "AgoraNet"}));
  EXPECT_EQ(wind.updated, "2026-11-30");
  EXPECT_EQ(wind.description,
            std::vector<std::string>{"Programming help, door games and \"classic\" chat"});
  // Every board except Prairie Wind is expected to read as "fee", so the fee column is reduced to
  // one of those two words.
  for (const ImportedBoard& board : read.file.read.boards)
    EXPECT_EQ(board.board.fee, board.board.name == "Prairie Wind" ? "free" : "fee");
  EXPECT_EQ(services_of(board_named(read.file, "Subscription Station")), "ssh:192.0.2.44:2300");
}

// detect_format looks at content, and a CSV header on the first line decides the format. Later
// lines that look like INI sections are then kept as rows.
TEST(ImportFormat, ToldByContentWithACsvHeaderFirst) {
  const struct {
    const char* text;
    std::optional<ListFormat> format;
  } cases[] = {
      // A board named like an INI section, or a phone book's entry, is still a CSV row.
      {"name,address\nAlpha Base,a.example.org\n[Alpha],b.example.org\n", ListFormat::kCsv},
      {"Name,Host\n[entry],c.example.org\n", ListFormat::kCsv},
      {"bbsName,TelnetAddress\n[Alpha],b.example.org\n", ListFormat::kGuideCsv},
      {"[Alpha]\nAddress=b.example.org\n", ListFormat::kIni},
      {"; a dialing directory\n[Alpha]\nAddress=b.example.org\n", ListFormat::kIni},
      {"Address=b.example.org\n", ListFormat::kIni},
      {"[ {\"name\": \"Alpha\"} ]", ListFormat::kJson},
      {"Some words about boards\nand no format at all\n", std::nullopt},
  };
  // Prose with no format gives nullopt. The caller then asks for --format.
  for (const auto& c : cases)
    EXPECT_EQ(detect_format(c.text), c.format) << c.text;
}

// Every reader stops at the limit as it reads, and says where.
TEST(ImportLimit, EveryReaderStopsAtTheLimitAndSaysWhere) {
  const struct {
    const char* text;
    const char* stopped_at;
  } cases[] = {
      {"name,address\nA,a.example.org\nB,b.example.org\nC,c.example.org\n", "list:4"},
      {"[A]\nAddress=a.example.org\n[B]\nAddress=b.example.org\n[C]\nAddress=c.example.org\n",
       "list:5"},
      {"[{\"name\":\"A\"},\n{\"name\":\"B\"},\n{\"name\":\"C\"}]", "list: board 3"},
      {"[entry]\nname = A\naddress = a.example.org\n[entry]\nname = B\naddress = "
       "b.example.org\n[entry]\nname = C\naddress = c.example.org\n",
       "list:7"},
      {"version = \"1.1\"\n[[addresses]]\nsystem_name = \"A\"\naddress = \"a.example.org:23\"\n"
       "[[addresses]]\nsystem_name = \"B\"\naddress = \"b.example.org:23\"\n"
       "[[addresses]]\nsystem_name = \"C\"\naddress = \"c.example.org:23\"\n",
       "list:8"},
  };
  for (const auto& c : cases) {
    Diagnostics diagnostics;
    ListOptions options;
    // The message text still says 32767, so the wording does not follow most_boards; only the
    // stopping point does.
    options.most_boards = 2;
    const ListFile file = read_list_bytes(c.text, "list", options, diagnostics);
    // Reaching the limit makes the read fail, but the two boards read before it stay in the
    // result.
    EXPECT_FALSE(file.ok) << c.text;
    EXPECT_EQ(file.read.boards.size(), 2u) << c.text;
    EXPECT_EQ(messages(diagnostics),
              std::vector<std::string>{std::string(c.stopped_at) +
                                       ": error: more than 32767 boards in the lists; a directory "
                                       "holds at most 32767, so reading stops here"})
        << c.text;
  }
}

// With an empty encoding name, to_utf8 chooses the encoding. Valid UTF-8 wins, a BOM is stripped,
// bytes in 0x80-0x9F mean Windows-1252, and anything else falls back to CP437.
TEST(ImportEncoding, DetectedByContent) {
  const struct {
    std::string bytes;
    const char* encoding;
    const char* text;
  } cases[] = {
      {"caf\xC3\xA9", "UTF-8", "caf\u00e9"},
      {"\xEF\xBB\xBFplain", "UTF-8", "plain"},               // the byte-order mark goes
      {"it\x92s \x85", "WINDOWS-1252", "it\u2019s \u2026"},  // 0x80-0x9F: Windows
      {"ma\xA4"
       "ana \xB0",
       "CP437", "ma\u00f1ana \u2591"},  // anything else: CP437
      {"\xC3(", "CP437", "\u251c("},    // not UTF-8 after all
  };
  // Both the chosen encoding and the decoded text are checked, so a right guess with a wrong table
  // still fails.
  for (const auto& c : cases) {
    const Transcoded out = to_utf8(c.bytes, "");
    EXPECT_EQ(out.encoding, c.encoding) << c.text;
    EXPECT_EQ(out.text, c.text);
  }
  // A named encoding skips detection: 0xE9 read as latin1 gives é, where detection would have
  // judged the bytes differently.
  EXPECT_EQ(to_utf8("caf\xE9", "latin1").text, "caf\u00e9");  // --encoding overrides
  // An unknown encoding name is reported through the error field rather than by throwing.
  EXPECT_FALSE(to_utf8("x", "no-such-encoding").error.empty());
  // Windows-1252 leaves 0x81 undefined: it becomes U+FFFD and is counted.
  const Transcoded undefined = to_utf8("a\x81\x92", "");
  EXPECT_EQ(undefined.undecodable, 1);
  EXPECT_EQ(undefined.text, "a\uFFFD\u2019");
}

// Cp437Fitter maps characters CP437 lacks to near ASCII forms and counts each replacement by the
// original character. Characters CP437 has, such as é and ½, are left alone.
TEST(ImportEncoding, CharactersCp437LacksGetTheirNearestForm) {
  Cp437Fitter fitter;
  EXPECT_EQ(fitter.fit("It\u2019s \u201cfine\u201d\u2026 \u2013 caf\u00e9 \u00bd"),
            "It's \"fine\"... - caf\u00e9 \u00bd");
  // CP437 has the no-break space (0xFF).
  EXPECT_EQ(fitter.fit("\u0141\u00f3d\u017a\u00a0\u2122"), "L\u00f3dz\u00a0(TM)");
  // A control character is replaced by a space, because the console would act on it.
  EXPECT_EQ(fitter.fit("bell\a"), "bell ");  // a byte the console acts on
  EXPECT_EQ(fitter.replacements().at("\u201c").count, 1);
  EXPECT_EQ(fitter.replacements().at("\u2026").by, "...");
  // A total of 9 replacements is made across the three fit calls. The first call replaces five: ’,
  // “, ”, … and –. The second replaces three: Ł, ź and ™. The third replaces one: the bell.
  EXPECT_EQ(fitter.total(), 9);
  // Each byte that begins no character is replaced, an overlong '/' too.
  Cp437Fitter strict;
  EXPECT_EQ(strict.fit("a\xC0\xAF"
                       "b"),
            "a??b");
}

// shorten_name fits a name into kMenuNameLength characters. It abbreviates known words, drops
// trailing bracketed parts whole and cuts only at word breaks, except inside a single word that is
// too long. In that case the word is cut at the limit, as "Averyvery..." shows at 34 characters.
TEST(ImportNames, ShortenedToTheMenuDeterministically) {
  const struct {
    const char* name;
    const char* menu;
  } cases[] = {
      {"Short Name", "Short Name"},
      {"Exactly thirty-four characters lo", "Exactly thirty-four characters lo"},
      {"The Riverside Bulletin Board System", "The Riverside BBS"},
      {"International Association of Computer Hobbyists", "Intl. Assn. of Comp. Hobbyists"},
      {"Supercalifragilisticexpialidocious Board", "Supercalifragilisticexpialidocious"},
      {"Averyveryverylongwordwithoutanybreakatallhere", "Averyveryverylongwordwithoutanybre"},
      {"Wanderers of the Northern Lights and Seas", "Wanderers of the Northern Lights"},
      // A trailing bracketed part goes whole, never cut open.
      {"Central Ontario Remote (Synchronet BBS for Ontario)", "Central Ontario Remote"},
      {"Taiwan Kicks In Large Numbers (PTT Mirror)", "Taiwan Kicks In Large Numbers"},
      {"Thirteenth (13th) Floor BBS: C64 [Node 1]", "Thirteenth (13th) Floor BBS: C64"},
      // ... unless abbreviating inside it is enough.
      {"ITC (The Integrated Telecommunications Company)", "ITC (The Integrated Telecom. Co.)"},
      {"The Riverside Club (Bulletin Board System)", "The Riverside Club (BBS)"},
      // A cut inside brackets goes back before them.
      {"Northern Lights (Aurora Borealis Fans) of Tromso", "Northern Lights"},
      {"(Aurora Borealis Fans of the Far North) Tromso", "Aurora Borealis Fans of the Far"},
      // Never mid-word, however far back the word break.
      {"Short Extraordinarilylongwordynames Board", "Short"},
      {"-- ---------------------------------- --", "-- -------------------------------"},
  };
  for (const auto& c : cases) {
    // The shortened name is computed once, then checked against the expected menu name and the
    // length limit.
    const std::string menu = shorten_name(c.name);
    EXPECT_EQ(menu, c.menu) << c.name;
    // The length is counted in characters, not bytes, so multibyte names are not cut early.
    EXPECT_LE(count_characters(menu), kMenuNameLength);
    // A second call must give the same result, because menu names have to come out the same on
    // every import.
    EXPECT_EQ(shorten_name(c.name), menu);
  }
}

// unique_menu_names shortens a whole list together and gives each board a distinct menu name.
TEST(ImportNames, TwoBoardsNeverShareAMenuName) {
  // If two names would collide, the bracketed parts they lost are tried first. Otherwise the later
  // board gets a number past any name already in use. For example, "Relay", "Relay", "Relay 2"
  // gives "Relay 3" to the second board, because "Relay 2" is taken by the third.
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> menu;
  } cases[] = {
      // The bracketed parts the names lost tell them apart.
      {{"Thirteenth (13th) Floor BBS: C64 [Node 1]", "Thirteenth (13th) Floor BBS: C64 [Node 2]"},
       {"Thirteenth (13th) Floor [Node 1]", "Thirteenth (13th) Floor [Node 2]"}},
      // Otherwise a number, past any name a board has already.
      {{"Relay", "Relay", "Relay 2"}, {"Relay", "Relay 3", "Relay 2"}},
      {{"Wanderers of the Northern Lights and Seas", "Wanderers of the Northern Lights and Skies"},
       {"Wanderers of the Northern Lights", "Wanderers of the Northern Lights 2"}},
      {{"Great Plains Amateur Radio Club (Kansas)", "Great Plains Amateur Radio Club (Kansas)"},
       {"Great Plains Amateur Radio Club", "Great Plains Amateur Radio Club 2"}},
      // Alike but for case: the menu shows them apart.
      {{"Twin", "twin"}, {"Twin", "twin"}},
  };
  for (const auto& c : cases) {
    // The result has one entry per input name, in input order.
    const std::vector<MenuName> menu = unique_menu_names(c.names);
    std::vector<std::string> names;
    for (const MenuName& name : menu) {
      names.push_back(name.name);
      // Every generated menu name, numbered ones included, is checked against the character limit.
      EXPECT_LE(count_characters(name.name), kMenuNameLength) << name.name;
    }
    EXPECT_EQ(names, c.menu);
  }
  // Which board's name it would have shared, for the warning.
  EXPECT_EQ(unique_menu_names({"Relay", "Other", "Relay"})[2].same_as, 0u);
  EXPECT_EQ(unique_menu_names({"Relay", "Other", "Relay"})[2].would_be, "Relay");
}

}  // namespace
}  // namespace bbsdir::tools
