// What a new edition brings compared with the one before (import
// --previous OLD): which boards are new, by the same rule as `diff` (a board
// renamed or changed is not new), and how many are gone. The new boards get
// an option of their own, "New this edition", on the category pages, and
// the intro's count line says how many came and went.
#pragma once

#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/composer/category_plan.h"
#include "tools/composer/imported_board.h"
#include "tools/listing/board.h"

namespace bbsdir::tools {

struct EditionNews {
  std::vector<bool> is_new;  // by board, in the order given
  int new_boards = 0;
  int gone = 0;
};

EditionNews compare_with_previous(const std::vector<ImportedBoard>& boards,
                                  const Listing& previous);

inline constexpr const char* kNewThisEdition = "New this edition";

// Adds the option picking exactly the new boards (none when there are
// none) in front of select.1's options, or select.2's where select.1 holds
// 32 already, at the lowest bit free there. Pages 1 and 2 combine by "any
// choice", so with page 0's groups it narrows the new boards by place,
// software and the rest. A warning when both pages are full.
void add_news_option(CategoryPlan& plan, const EditionNews& news, Diagnostics& diagnostics);

}  // namespace bbsdir::tools
