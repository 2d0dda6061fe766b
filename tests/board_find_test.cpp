// Finding a board by name: case folding over CP437 and the wrapping search.
#include "browser/board_find.h"

#include <gtest/gtest.h>

#include "console/cp437_case.h"

namespace bbsdir {
namespace {

TEST(BoardFind, NameHoldsText) {
  struct Case {
    const char* name;
    const char* text;
    bool holds;
  } cases[] = {
      {"Night Owl Roost", "owl", true},
      {"Night Owl Roost", "OWL R", true},
      {"Night Owl Roost", "", true},
      {"", "", true},
      {"", "a", false},
      {"Night Owl Roost", "owls", false},
      {"Night Owl Roost", "Roost!", false},
      {"C64 [Node 1]", "[node", true},
      {"\x9A"
       "ber Caf\x82",
       "\x81"
       "BER CAF\x90",
       true},  // Über Café / üBER CAFÉ
      {"\x80"
       "a",
       "\x87", true},           // Ç / ç
      {"\x8E", "\x84", true},   // Ä / ä
      {"\x8F", "\x86", true},   // Å / å
      {"\x92", "\x91", true},   // Æ / æ
      {"\x99", "\x94", true},   // Ö / ö
      {"\xA5", "\xA4", true},   // Ñ / ñ
      {"\x85", "a", false},     // à is not a
      {"\x82", "e", false},     // é is not e
      {"\xE4", "\xE5", false},  // Σ (sum) is not σ (deviation)
      {"\xE8", "\xED", false},  // Φ is not φ
      {"[", "{", false},        // the bytes beside the letters stay apart
      {"@", "`", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(name_holds(c.name, c.text), c.holds) << c.name << " / " << c.text;
}

TEST(BoardFind, FoldingLeavesNoCapitalBehind) {
  // Every byte folds to a byte that folds to itself.
  for (int byte = 0; byte < 256; ++byte) {
    const std::uint8_t folded = fold_cp437_case(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(fold_cp437_case(folded), folded) << byte;
  }
}

TEST(BoardFind, SearchWrapsFromThePositionOn) {
  DirectoryTable table{{{"Alpha"}, {"Beta"}, {"Gamma"}, {"Delta"}, {"Epsilon"}}};
  // The selection leaves out Gamma (record 2).
  const std::vector<int> matched = {0, 1, 3, 4};
  struct Case {
    int from;
    const char* text;
    std::optional<int> found;
  } cases[] = {
      {0, "a", 0},                       // its own position first
      {1, "a", 1},      {2, "lpha", 0},  // wrapping past the end
      {4, "ta", 1},     {4, "eps", 3},   // one past the end starts again at the start
      {0, "gamma", {}},                  // not in the selection
      {0, "z", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find_board(table, matched, c.from, c.text), c.found) << c.from << " " << c.text;
  EXPECT_EQ(find_board(table, {}, 0, "a"), std::nullopt);
}

}  // namespace
}  // namespace bbsdir
