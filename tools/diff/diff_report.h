// An edition diff as people read it (a table, one board a line, then the
// counts) and as programs read it (JSON).
#pragma once

#include <string>

#include "tools/listing/board.h"
#include "tools/listing/edition_diff.h"

namespace bbsdir::tools {

// One line a board that differs, kind, name and what differs, in columns:
//
//   new      Harbor Lights
//   renamed  Mesa Grande    was Mesa Verde; services
//   changed  Twin           services, software
//   gone     Old Board
//   1 new, 1 renamed, 1 changed, 1 gone, 2 unchanged (5 boards before, 5 now)
std::string diff_table(const EditionDiff& diff);

// {"old": {"edition", "boards"}, "new": {...}, "changes": {"new": [{"name"}],
//  "renamed": [{"name", "was", "fields"}], "changed": [{"name", "fields"}],
//  "gone": [{"name"}]}, "unchanged": N}
std::string diff_json(const EditionDiff& diff, const Listing& old_edition,
                      const Listing& new_edition);

}  // namespace bbsdir::tools
