// boards.json: a listing written and read back is the same listing, the
// written text leaves empty fields out and keeps UTF-8 readable, and every
// kind of bad file gets its exact message instead of an exception.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/listing/listing_json.h"

namespace bbsdir::tools {
namespace {

// Compares field by field, so a field the writer drops or the reader puts in the wrong place fails
// under its own name; the ASSERT on the service count stops the loop before it indexes past the
// shorter list.
void expect_same_board(const Board& a, const Board& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.menu_name, b.menu_name);
  EXPECT_EQ(a.detail, b.detail);
  ASSERT_EQ(a.services.size(), b.services.size());
  for (std::size_t i = 0; i < a.services.size(); ++i) {
    EXPECT_EQ(a.services[i].protocol, b.services[i].protocol);
    EXPECT_EQ(a.services[i].address, b.services[i].address);
    EXPECT_EQ(a.services[i].port, b.services[i].port);
    const ServiceCheck& x = a.services[i].check;
    const ServiceCheck& y = b.services[i].check;
    EXPECT_EQ(x.checked, y.checked);
    EXPECT_EQ(x.outcome, y.outcome);
    EXPECT_EQ(x.error, y.error);
    EXPECT_EQ(x.connect_ms, y.connect_ms);
    EXPECT_EQ(x.last_answered, y.last_answered);
    EXPECT_EQ(x.software, y.software);
    EXPECT_EQ(x.login_screen, y.login_screen);
  }
  EXPECT_EQ(a.web, b.web);
  EXPECT_EQ(a.location, b.location);
  EXPECT_EQ(a.country, b.country);
  EXPECT_EQ(a.software, b.software);
  EXPECT_EQ(a.sysop, b.sysop);
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(a.networks, b.networks);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.first_online, b.first_online);
  EXPECT_EQ(a.updated, b.updated);
  EXPECT_EQ(a.verified, b.verified);
  EXPECT_EQ(a.new_this_edition, b.new_this_edition);
}

// Fills every field, with accented letters, a dash, quotes in the description and a location with
// an empty middle part, so the round trip covers escaping and UTF-8 as well as each field's key.
Board full_board() {
  Board board;
  board.name = "Café Ünterwelt – the long name";
  board.menu_name = "Café Ünterwelt";
  board.detail = "cafe-unterwelt";
  // The second service has port 0, which the writer treats as empty.
  board.services = {{"telnet", "bbs.example.org", 2323}, {"modem", "555-0100", 0}};
  // The check is filled by position in member order: check time, outcome, error, connect time,
  // last answered, software, login screen.
  board.services[0].check = {
      "2026-12-13T07:40:12Z",     "answered", "", 84, "2026-12-13", "Example BBS",
      "logins/cafe-unterwelt.ans"};
  board.web = "https://bbs.example.org/";
  board.location = "Springfield, , Freedonia";
  board.country = "Freedonia";
  board.software = "Example BBS 2.1";
  board.sysop = "Ann Example";
  board.nodes = 4;
  board.networks = {"ExampleNet", "TestNet"};
  board.description = {"Doors, \"files\" and", "a message base."};
  board.first_online = "1994-03-01";
  board.updated = "2026-11-30";
  board.verified = "2026-12-01";
  board.new_this_edition = true;
  return board;
}

TEST(ListingJson, WrittenListingReadsBackTheSame) {
  Board bare;
  bare.name = "Bare";
  // Filled by position as edition, boards and title; the title holds quotes, so it must be escaped
  // and read back unchanged.
  Listing listing{"2026-12-01", {full_board(), bare}, "Winter \"Guide\""};
  listing.gone = 3;
  // The writer's output goes straight to the parser; the name given is used only in error
  // messages.
  const ListingRead read = parse_listing(write_listing(listing), "boards.json");
  // On failure listing is empty and error holds the message, which is streamed so the failure
  // shows it.
  ASSERT_TRUE(read.listing) << read.error;
  EXPECT_EQ(read.listing->edition, listing.edition);
  EXPECT_EQ(read.listing->gone, 3);
  EXPECT_EQ(read.listing->title, listing.title);
  ASSERT_EQ(read.listing->boards.size(), 2u);
  expect_same_board(read.listing->boards[0], listing.boards[0]);
  expect_same_board(read.listing->boards[1], listing.boards[1]);
}

TEST(ListingJson, WritesReadableTextWithoutEmptyFields) {
  Board board;
  board.name = "Ünder";
  board.services = {{"modem", "555-0101", 0}};
  // Only fields that hold something are written, apart from the format tag and edition, which are
  // written even when empty, so the port of 0 is left out. Keys keep this order, the indent is two
  // spaces, the text ends with a newline, and non-ASCII letters stay as they are instead of being
  // escaped.
  EXPECT_EQ(write_listing(Listing{"", {board}}),
            "{\n"
            "  \"format\": \"bbsdir-listing 1\",\n"
            "  \"edition\": \"\",\n"
            "  \"boards\": [\n"
            "    {\n"
            "      \"name\": \"Ünder\",\n"
            "      \"services\": [\n"
            "        {\n"
            "          \"protocol\": \"modem\",\n"
            "          \"address\": \"555-0101\"\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST(ListingJson, InvalidUtf8IsWrittenAsReplacementCharacter) {
  Board board;
  // A lone 0xFF byte is not UTF-8, so the writer replaces it and the reader gets back the three
  // bytes of the replacement character.
  board.name = "Bad\xff";
  const ListingRead read = parse_listing(write_listing(Listing{"", {board}}), "boards.json");
  ASSERT_TRUE(read.listing) << read.error;
  EXPECT_EQ(read.listing->boards[0].name, "Bad\xEF\xBF\xBD");
}

TEST(ListingJson, UnknownKeysAndNullsAreIgnored) {
  // Keys the reader does not know are skipped at the top level and inside boards, null counts as
  // absent, and a missing edition reads as empty.
  const ListingRead read = parse_listing(
      R"({"format": "bbsdir-listing 1", "later": 1,
          "boards": [{"name": "A", "web": null, "colour": "red"}]})",
      "boards.json");
  ASSERT_TRUE(read.listing) << read.error;
  ASSERT_EQ(read.listing->boards.size(), 1u);
  EXPECT_EQ(read.listing->boards[0].name, "A");
  EXPECT_EQ(read.listing->edition, "");
}

TEST(ListingJson, BadFilesGetTheirExactMessages) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"",
       "t/boards.json: not valid JSON: parse error at line 1, column 1: syntax error while "
       "parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"[]", "t/boards.json: not a board listing (the top level is not an object)"},
      {R"({"boards": []})",
       "t/boards.json: not a board listing (\"format\" is not \"bbsdir-listing 1\")"},
      {R"({"format": "bbsdir-listing 2", "boards": []})",
       "t/boards.json: not a board listing (\"format\" is not \"bbsdir-listing 1\")"},
      {R"({"format": "bbsdir-listing 1"})", "t/boards.json: \"boards\" is missing"},
      {R"({"format": "bbsdir-listing 1", "boards": {}})",
       "t/boards.json: \"boards\" must be a list"},
      {R"({"format": "bbsdir-listing 1", "edition": 2026, "boards": []})",
       "t/boards.json: \"edition\" must be a string"},
      {R"({"format": "bbsdir-listing 1", "title": ["Winter"], "boards": []})",
       "t/boards.json: \"title\" must be a string"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A"}, 7]})",
       "t/boards.json: board 2: not an object"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "nodes": -1}]})",
       "t/boards.json: board 1 (A): \"nodes\" must be from 0 to 2147483647"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "nodes": 1.5}]})",
       "t/boards.json: board 1 (A): \"nodes\" must be a whole number"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "networks": ["x", 1]}]})",
       "t/boards.json: board 1 (A): \"networks\" must be a list of strings"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "\u001b[2J", "nodes": "4"}]})",
       "t/boards.json: board 1 (?[2J): \"nodes\" must be a whole number"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": 5}]})",
       "t/boards.json: board 1: \"name\" must be a string"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "services": [{"port": 65536}]}]})",
       "t/boards.json: board 1 (A): service 1: \"port\" must be from 0 to 65535"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "services": ["x"]}]})",
       "t/boards.json: board 1 (A): service 1: not an object"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "new": 1}]})",
       "t/boards.json: board 1 (A): \"new\" must be true or false"},
      {R"({"format": "bbsdir-listing 1", "gone": -2, "boards": []})",
       "t/boards.json: \"gone\" must be from 0 to 2147483647"},
      {R"({"format": "bbsdir-listing 1", "boards": [{"name": "A", "services": [{"check": 1}]}]})",
       "t/boards.json: board 1 (A): service 1: \"check\" must be an object"},
      {R"({"format": "bbsdir-listing 1",
           "boards": [{"name": "A", "services": [{"check": {"connect_ms": -1}}]}]})",
       "t/boards.json: board 1 (A): service 1: check: \"connect_ms\" must be from 0 to "
       "2147483647"},
      {"{\"format\": \"bbsdir-listing 1\", \"boards\": [{\"name\": \"\xff\"}]}",
       "t/boards.json: not valid JSON: parse error at line 1, column 53: syntax error while "
       "parsing value - invalid string: ill-formed UTF-8 byte"},
  };
  for (const auto& c : cases) {
    const ListingRead read = parse_listing(c.text, "t/boards.json");
    // No listing comes back on any error, so a caller never gets a listing that was only partly
    // read.
    EXPECT_FALSE(read.listing) << c.text;
    EXPECT_EQ(read.error, c.error) << c.text;
  }
}

TEST(ListingJson, MissingFileOrFolderIsAnError) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "boards.json";
  // A directory named boards.json exists but cannot be read as a file, so it must give the same
  // message as a path that is not there.
  std::filesystem::create_directories(folder);
  for (const std::filesystem::path& path :
       {std::filesystem::path("/nonexistent/boards.json"), folder}) {
    const ListingRead read = read_listing(path);
    EXPECT_FALSE(read.listing);
    EXPECT_EQ(read.error, path.string() + ": cannot be read");
  }
  // Removing the directory afterwards keeps it from lingering in the shared temporary folder.
  std::filesystem::remove(folder);
}

}  // namespace
}  // namespace bbsdir::tools
