// Boards listed twice become one: twins (names alike but for a service tag,
// at one host; or one address and port) merge, namesakes at other hosts stay
// apart, and the newest list's address comes first.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/import/board_merge.h"

namespace bbsdir::tools {
namespace {

// input is the list's index, services is a space-separated list parsed by imported(), and an empty
// updated means no date.
struct Entry {
  int input;
  const char* name;
  const char* services;  // "protocol:host:port ..."
  const char* updated = "";
};

ImportedBoard imported(const Entry& entry, int line) {
  ImportedBoard board;
  board.input = entry.input;
  // where takes the form "list<input>:<line>", the place a diagnostic names, such as list0:9.
  board.where = "list" + std::to_string(entry.input) + ":" + std::to_string(line);
  board.board.name = entry.name;
  board.board.updated = entry.updated;
  std::istringstream services(entry.services);
  for (std::string service; services >> service;) {
    // The protocol ends at the first colon and the port starts after the last one, so an address
    // with colons stays whole; stoi throws if the port is missing.
    const std::size_t first = service.find(':'), last = service.rfind(':');
    board.board.services.emplace_back(service.substr(0, first),
                                      service.substr(first + 1, last - first - 1),
                                      std::stoi(service.substr(last + 1)));
  }
  return board;
}

// "name = services" for each board kept, in order.
std::vector<std::string> boards_of(const MergeOutcome& outcome) {
  std::vector<std::string> out;
  // Boards and their services are listed in the order the merge kept them, so each case checks
  // order as well as content.
  for (const ImportedBoard& kept : outcome.boards) {
    std::string line = kept.board.name + " =";
    for (const Service& service : kept.board.services)
      line += " " + service.protocol + ":" + service.address + ":" + std::to_string(service.port);
    out.push_back(line);
  }
  return out;
}

// Each case builds boards from its entries, merges them with its options, and checks the kept
// boards and the three counters.
TEST(BoardMerge, TwinsMergeAndNamesakesStayApart) {
  // The flags are set by position: dedupe sets the first, keep_twins the second, and plain
  // neither.
  const MergeOptions plain, dedupe{true, false}, keep_twins{false, true};
  const struct {
    const char* what;
    std::vector<Entry> entries;
    MergeOptions options;
    std::vector<std::string> boards;
    int merged, duplicates, twins_kept;
  } cases[] = {
      {"a service tag at one host",
       {{0, "Relay", "telnet:relay.example.org:23"},
        {0, "Relay (SSH)", "ssh:relay.example.org:22"}},
       plain,
       {"Relay = telnet:relay.example.org:23 ssh:relay.example.org:22"},
       1,
       0,
       0},
      {"tags in brackets and after a dash; the untagged name wins",
       {{0, "Relay [SSH]", "ssh:relay.example.org:22"},
        {0, "Relay - RLogin", "rlogin:RELAY.example.org:513"},
        {0, "Relay", "telnet:relay.example.org:23"}},
       plain,
       {"Relay = ssh:relay.example.org:22 rlogin:RELAY.example.org:513 "
        "telnet:relay.example.org:23"},
       2,
       0,
       0},
      {"one address and port under two names",
       {{0, "Attic", "telnet:attic.example.org:2323"},
        {0, "Amiga Attic", "telnet:attic.example.org:2323 ssh:attic.example.org:22"}},
       plain,
       {"Attic = telnet:attic.example.org:2323 ssh:attic.example.org:22"},
       1,
       0,
       0},
      {"kept apart as asked",
       {{0, "Relay", "telnet:relay.example.org:23"},
        {0, "Relay (SSH)", "ssh:relay.example.org:22"}},
       keep_twins,
       {"Relay = telnet:relay.example.org:23", "Relay (SSH) = ssh:relay.example.org:22"},
       0,
       0,
       1},
      {"twins from two lists merge even so",
       {{0, "Relay", "telnet:relay.example.org:23"},
        {1, "RELAY (SSH)", "ssh:relay.example.org:22"}},
       keep_twins,
       {"Relay = telnet:relay.example.org:23 ssh:relay.example.org:22"},
       1,
       0,
       0},
      {"one name in two lists at other hosts",
       {{0, "Signal Hill", "telnet:signal.example.org:23"},
        {1, "SIGNAL HILL", "telnet:elsewhere.example.org:23"}},
       dedupe,
       {"Signal Hill = telnet:signal.example.org:23",
        "SIGNAL HILL = telnet:elsewhere.example.org:23"},
       0,
       0,
       0},
      {"one name twice in one list at other hosts: reported",
       {{0, "Retro", "telnet:retro.example.org:23"},
        {0, "Retro (1)", "telnet:retro2.example.org:23"}},
       plain,
       {"Retro = telnet:retro.example.org:23", "Retro (1) = telnet:retro2.example.org:23"},
       0,
       1,
       0},
      {"... and merged with --dedupe",
       {{0, "Retro", "telnet:retro.example.org:23"},
        {0, "Retro (1)", "telnet:retro2.example.org:23"}},
       dedupe,
       {"Retro = telnet:retro.example.org:23 telnet:retro2.example.org:23"},
       1,
       0,
       0},
      {"a trailing part that is no service tag",
       {{0, "Floor BBS [Node 1]", "telnet:floor.example.org:6401"},
        {0, "Floor BBS [Node 2]", "telnet:floor.example.org:6402"}},
       plain,
       {"Floor BBS [Node 1] = telnet:floor.example.org:6401",
        "Floor BBS [Node 2] = telnet:floor.example.org:6402"},
       0,
       0,
       0},
      {"names alike but for case in one list, the second numbered by an export",
       {{0, "Twin", "telnet:twin.example.org:23"}, {0, "twin (2)", "ssh:twin.example.org:22"}},
       dedupe,
       {"Twin = telnet:twin.example.org:23", "twin = ssh:twin.example.org:22"},
       0,
       0,
       0},
      {"the newest list's address first, and its name",
       {{0, "Harbor", "telnet:harbor.example.org:23", "2024-05-01"},
        {1, "HARBOR", "telnet:harbor.example.org:2323", "2026-11-02"}},
       plain,
       {"HARBOR = telnet:harbor.example.org:2323 telnet:harbor.example.org:23"},
       1,
       0,
       0},
      {"lists without dates keep the order read",
       {{0, "Harbor", "telnet:harbor.example.org:23"},
        {1, "Harbor", "telnet:harbor.example.org:2323"}},
       plain,
       {"Harbor = telnet:harbor.example.org:23 telnet:harbor.example.org:2323"},
       1,
       0,
       0},
  };
  // merged counts boards folded into another. The three Relay entries leave one board and merged
  // 2, named by the untagged entry though it comes last, with hosts matched regardless of case.
  // keep_twins holds twins apart only within one list. A name repeated at another host within one
  // list is reported as a duplicate, or merged under dedupe; across lists it stays apart with no
  // report, even under dedupe.
  for (const auto& c : cases) {
    std::vector<ImportedBoard> boards;
    for (const Entry& entry : c.entries)
      boards.push_back(imported(entry, static_cast<int>(boards.size()) + 1));
    Diagnostics diagnostics;
    const MergeOutcome outcome = merge_boards(boards, c.options, diagnostics);
    // In the "twin (2)" case the boards stay apart, but the second one loses its export number. A
    // newer updated date puts that list's name and address first, and without dates the order read
    // holds.
    EXPECT_EQ(boards_of(outcome), c.boards) << c.what;
    EXPECT_EQ(outcome.merged, c.merged) << c.what;
    EXPECT_EQ(outcome.duplicates, c.duplicates) << c.what;
    EXPECT_EQ(outcome.twins_kept, c.twins_kept) << c.what;
    // Each duplicate reported yields exactly one diagnostic, and no case yields any other.
    EXPECT_EQ(static_cast<int>(diagnostics.all().size()), c.duplicates) << c.what;
  }
}

TEST(BoardMerge, ANamesakeInOneListIsReportedWithBothPlaces) {
  Diagnostics diagnostics;
  merge_boards({imported({0, "Retro", "telnet:retro.example.org:23"}, 4),
                imported({0, "retro", "telnet:retro2.example.org:23"}, 9)},
               MergeOptions{}, diagnostics);
  // diagnostics is shared by both calls, so the count after the second call includes the first
  // call's zero.
  ASSERT_EQ(diagnostics.all().size(), 0u);  // alike but for case: the list tells them apart
  merge_boards({imported({0, "Retro", "telnet:retro.example.org:23"}, 4),
                imported({0, "Retro", "telnet:retro2.example.org:23"}, 9)},
               MergeOptions{}, diagnostics);
  ASSERT_EQ(diagnostics.all().size(), 1u);
  // The later board's place leads the message, and the earlier one is named as the other.
  EXPECT_EQ(format_diagnostic(diagnostics.all()[0]),
            "list0:9: warning: the same name as list0:4 at another host; both kept (--dedupe "
            "merges them)");
}

}  // namespace
}  // namespace bbsdir::tools
