// One board listed twice becomes one. Twins are the same board: entries
// whose names are alike but for case and a service tag ("X", "X (SSH)",
// "X [Telnet]", "X - RLogin") and that share a host, or entries with the same
// address and port. Twins are merged, from one input or several, unless
// asked to keep the twins of one input apart. Entries that share only a name
// are different boards at different hosts; two of them in one input are
// reported, and merged only when asked (--dedupe), as the list may give one
// board's hosts as entries of their own.
#pragma once

#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

struct MergeOptions {
  bool dedupe = false;      // merge one input's namesakes at other hosts
  bool keep_twins = false;  // keep one input's twins apart
};

struct MergeOutcome {
  std::vector<ImportedBoard> boards;  // in the order first seen
  int merged = 0;                     // boards folded into another
  int duplicates = 0;                 // namesakes in one input kept apart
  int twins_kept = 0;                 // twins in one input kept apart (keep_twins)
};

// Where boards from different inputs merge, the services and fields of the
// input with the newest dates come first.
MergeOutcome merge_boards(std::vector<ImportedBoard> boards, const MergeOptions& options,
                          Diagnostics& diagnostics);

// `name` without the trailing service tag ("(SSH)", "[Telnet]", "- Dial-up":
// any protocol's call label or other name) or "(N)" a phone book adds to
// keep names unique, folded.
std::string name_key(std::string_view name);

}  // namespace bbsdir::tools
