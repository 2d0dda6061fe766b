// diff: small edition pairs with their exact reports, as a table and as
// JSON, and the editions it cannot read.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "imported_tree_fixture.h"

namespace bbsdir::testing {
namespace {

namespace fs = std::filesystem;
using tools::Board;
using tools::Listing;

// A board with one telnet service; the port defaults to 23.
Board board(std::string name, std::string host, int port = 23) {
  Board b;
  b.name = std::move(name);
  b.services = {{"telnet", std::move(host), port}};
  return b;
}

Board with_software(Board b, std::string software) {
  b.software = std::move(software);
  return b;
}

class Diff : public ::testing::Test {
 protected:
  // Writes both listings to old.json and new.json, replacing those of any earlier call, and runs
  // diff on them, adding --json when asked.
  ToolRun diff(const Listing& before, const Listing& after, bool json = false) {
    const fs::path old_file = dir_.path() / "old.json", new_file = dir_.path() / "new.json";
    write_tree(dir_.path(), {{"old.json", tools::write_listing(before)},
                             {"new.json", tools::write_listing(after)}});
    std::vector<std::string> args = {"diff", old_file.string(), new_file.string()};
    if (json) args.push_back("--json");
    return run_tool(args);
  }

  TempDataDir dir_;
};

TEST_F(Diff, EditionPairsGiveTheirExactReports) {
  const Board harbor = board("Harbor Lights", "harbor.example.org");
  const Board mesa = board("Mesa Verde", "192.0.2.7", 2323);
  // Each case pairs two editions with the exact table diff prints: one line per board that
  // differs, kinds in the order new, renamed, gone as the fourth case shows, then the counts line.
  const struct {
    const char* what;
    std::vector<Board> before, after;
    std::string report;
  } cases[] = {
      {"the same boards",
       {harbor, mesa},
       {harbor, mesa},
       "0 new, 0 renamed, 0 changed, 0 gone, 2 unchanged (2 boards before, 2 now)\n"},
      {"one board comes, one goes",
       {harbor, mesa},
       {harbor, board("Night Owl", "owl.example.net")},
       "new      Night Owl\n"
       "gone     Mesa Verde\n"
       "1 new, 0 renamed, 0 changed, 1 gone, 1 unchanged (2 boards before, 2 now)\n"},
      {"same address under a new name",
       {harbor, mesa},
       {harbor, board("Mesa Grande", "192.0.2.7", 2323)},
       "renamed  Mesa Grande  was Mesa Verde\n"
       "0 new, 1 renamed, 0 changed, 0 gone, 1 unchanged (2 boards before, 2 now)\n"},
      {"a name changed in case only is renamed; a new port is another board",
       {harbor, mesa},
       {board("HARBOR LIGHTS", "harbor.example.org"), board("Mesa Grande", "192.0.2.7", 23)},
       "new      Mesa Grande\n"
       "renamed  HARBOR LIGHTS  was Harbor Lights\n"
       "gone     Mesa Verde\n"
       "1 new, 1 renamed, 0 changed, 1 gone, 0 unchanged (2 boards before, 2 now)\n"},
      {"renamed by its second address, its first changed",
       {[] {
         // Before, one board reaches cedar.example.com by telnet and ssh; after, its telnet host
         // is different and its ssh host differs only in case, so the ssh address still matches
         // and the board is renamed with services among its changes.
         Board b = board("Cedar Grove", "cedar.example.com");
         b.services.push_back({"ssh", "cedar.example.com", 22});
         return b;
       }()},
       {[] {
         Board b = board("Cedar Hollow", "hollow.example.com");
         b.services.push_back({"ssh", "CEDAR.example.com", 22});
         return b;
       }()},
       "renamed  Cedar Hollow  was Cedar Grove; services\n"
       "0 new, 1 renamed, 0 changed, 0 gone, 0 unchanged (1 boards before, 1 now)\n"},
      {"changed fields, listed in a fixed order",
       {harbor, with_software(mesa, "Mystic")},
       {[&] {
          // Three fields of Harbor Lights change, and the report names them in a fixed order.
          Board b = with_software(harbor, "Synchronet");
          b.nodes = 8;
          b.description = {"Now with doors."};
          return b;
        }(),
        [&] {
          // Mesa Verde keeps its software but moves to port 2424; its name is unchanged, so it is
          // still matched, with services changed. In the table, names are padded to the longest
          // one, as "Mesa Verde     " shows.
          Board b = with_software(mesa, "Mystic");
          b.services[0].port = 2424;
          b.updated = "2026-12-01";
          return b;
        }()},
       "changed  Harbor Lights  software, nodes, description\n"
       "changed  Mesa Verde     services, updated\n"
       "0 new, 0 renamed, 2 changed, 0 gone, 0 unchanged (2 boards before, 2 now)\n"},
      {"a telephone number matches by its digits",
       {[] {
         // Modem services carry port 0; "555-0100" and "(555) 0100" share the digits 5550100, so
         // the two boards match.
         Board b;
         b.name = "Dial Tone";
         b.services = {{"modem", "555-0100", 0}};
         return b;
       }()},
       {[] {
         Board b;
         b.name = "Dial Tone Two";
         b.services = {{"modem", "(555) 0100", 0}};
         return b;
       }()},
       "renamed  Dial Tone Two  was Dial Tone; services\n"
       "0 new, 1 renamed, 0 changed, 0 gone, 0 unchanged (1 boards before, 1 now)\n"},
      {"names equal but for case keep their own boards",
       {board("Twin", "twin.example.com"), board("twin", "other.example.com")},
       {board("twin", "other.example.com"), board("TWIN", "twin.example.com")},
       "renamed  TWIN  was Twin\n"
       "0 new, 1 renamed, 0 changed, 0 gone, 1 unchanged (2 boards before, 2 now)\n"},
      {"boards without an address are not taken for one another",
       {board("Lost Line", "")},
       {board("Found Line", "")},
       "new      Found Line\n"
       "gone     Lost Line\n"
       "1 new, 0 renamed, 0 changed, 1 gone, 0 unchanged (1 boards before, 1 now)\n"},
      {"an empty edition",
       {},
       {harbor},
       "new      Harbor Lights\n"
       "1 new, 0 renamed, 0 changed, 0 gone, 0 unchanged (0 boards before, 1 now)\n"},
  };
  for (const auto& c : cases) {
    // Both editions have an empty edition string; only the boards differ.
    const ToolRun run = diff(Listing{"", c.before}, Listing{"", c.after});
    // diff exits 0 in every case here, whatever changes it finds.
    EXPECT_EQ(run.status, 0) << c.what << run.err;
    EXPECT_EQ(run.out, c.report) << c.what;
  }
}

TEST_F(Diff, JsonReportsEveryKindWithItsFields) {
  const Listing before{"2026-11-01",
                       {board("Harbor Lights", "harbor.example.org"),
                        board("Mesa Verde", "192.0.2.7"), board("Old Timer", "old.example.com")}};
  const Listing after{"2026-12-01",
                      {with_software(board("Harbor Lights", "harbor.example.org"), "Mystic"),
                       board("Mesa Grande", "192.0.2.7"), board("Night Owl", "owl.example.net")}};
  const ToolRun run = diff(before, after, true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, R"({
  "old": {
    "edition": "2026-11-01",
    "boards": 3
  },
  "new": {
    "edition": "2026-12-01",
    "boards": 3
  },
  "changes": {
    "new": [
      {
        "name": "Night Owl"
      }
    ],
    "renamed": [
      {
        "name": "Mesa Grande",
        "was": "Mesa Verde",
        "fields": []
      }
    ],
    "changed": [
      {
        "name": "Harbor Lights",
        "fields": [
          "software"
        ]
      }
    ],
    "gone": [
      {
        "name": "Old Timer"
      }
    ]
  },
  "unchanged": 0
}
)");
}

TEST_F(Diff, ReadsImportedTrees) {
  const fs::path old_tree = dir_.path() / "old", new_tree = dir_.path() / "new";
  // The imported tree holds five boards; the new edition is the same listing without its third
  // board, written as a tree holding only boards.json.
  write_imported_tree(old_tree);
  Listing listing = imported_tree_listing();
  listing.boards.erase(listing.boards.begin() + 2);  // Twin
  write_tree(new_tree, {{"boards.json", tools::write_listing(listing)}});
  const ToolRun run = run_tool({"diff", old_tree.string(), new_tree.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "gone     Twin\n"
            "0 new, 0 renamed, 0 changed, 1 gone, 4 unchanged (5 boards before, 4 now)\n");
}

TEST_F(Diff, EditionsItCannotReadAreAllReported) {
  const fs::path hand_made = dir_.path() / "hand-made", broken = dir_.path() / "broken.json";
  // hand-made has boards.txt but no boards.json, and broken.json has a number where the board list
  // goes.
  write_tree(dir_.path(), {{"hand-made/boards.txt", "- | Harbor Lights |\n"},
                           {"broken.json", "{\"format\": \"bbsdir-listing 1\", \"boards\": 3}"}});
  // Both operands are faulty, and each gets its own line on standard error before diff exits with
  // kExitDataError.
  const ToolRun run = run_tool({"diff", hand_made.string(), broken.string()});
  EXPECT_EQ(run.status, tools::kExitDataError);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(
      run.err,
      hand_made.string() +
          ": error: no boards.json: diff needs a source tree made by "
          "`bbsdir-data import`, which keeps the boards' addresses there, or a data folder built "
          "from one\n" +
          broken.string() + ": error: \"boards\" must be a list\n");
  // For a path that does not exist, only the first line of the report is checked.
  const ToolRun missing = run_tool({"diff", (dir_.path() / "nothing").string(), broken.string()});
  EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')),
            (dir_.path() / "nothing").string() + ": error: no such folder or file");
  // One operand alone, or an unknown option after two, is a usage error.
  EXPECT_EQ(run_tool({"diff", broken.string()}).status, tools::kExitUsage);
  EXPECT_EQ(run_tool({"diff", "a", "b", "--fast"}).status, tools::kExitUsage);
}

}  // namespace
}  // namespace bbsdir::testing
