// One board listed twice becomes one: the same board is the same case-folded
// name (a "(SSH)" or "(2)" suffix aside, as lists add to keep names unique)
// or the same address and port. Boards from different inputs are always
// merged; twice in one input is reported, and merged only when asked.
#pragma once

#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

struct MergeOutcome {
  std::vector<ImportedBoard> boards;  // in the order first seen
  int merged = 0;                     // boards folded into another
  int duplicates = 0;                 // boards seen twice in one input and kept apart
};

MergeOutcome merge_boards(std::vector<ImportedBoard> boards, bool dedupe, Diagnostics& diagnostics);

// `name` without the trailing "(SSH)", "(Dial-up)" (any call label, see
// call_label) or "(N)" a phone book adds to keep names unique, folded.
std::string name_key(std::string_view name);

}  // namespace bbsdir::tools
