// What changed between two editions of a directory: boards new, gone,
// renamed (a board of the old edition found under a new name by one of its
// addresses) and changed (which of their fields).
//
// Boards are the same board when their names match without regard to case;
// a board left over in the new edition is a renamed one when it shares an
// address (host and port, or telephone number) with a board left over in
// the old. Fields compared: services, web, location, software, sysop,
// nodes, networks, description, first_online, updated, verified (the menu
// name, detail name and country follow from these).
#pragma once

#include <string>
#include <vector>

#include "tools/listing/board.h"

namespace bbsdir::tools {

enum class ChangeKind { kNew, kRenamed, kChanged, kGone };

struct BoardChange {
  ChangeKind kind = ChangeKind::kNew;
  std::string name;                 // the name in the new edition (the old one for gone)
  std::string old_name;             // renamed: the name in the old edition
  std::vector<std::string> fields;  // changed or renamed: the fields that differ
  std::size_t index = 0;            // the board's place in its edition (old for gone)
};

struct EditionDiff {
  std::vector<BoardChange>
      changes;  // new, renamed, changed, then gone; each in its edition's order
  int unchanged = 0;
  int old_boards = 0;
  int new_boards = 0;

  int count(ChangeKind kind) const;
};

EditionDiff diff_editions(const Listing& old_edition, const Listing& new_edition);

// "new", "renamed", "changed", "gone".
const char* change_kind_name(ChangeKind kind);

}  // namespace bbsdir::tools
