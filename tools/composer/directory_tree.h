// The source tree of an imported directory, put together in memory: the
// board list with menu names and categories, a detail text per board, the
// four screens, the three selection pages and boards.json with every
// board's structured fields.
#pragma once

#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/compiler/source_tree.h"
#include "tools/composer/edition_news.h"
#include "tools/composer/import_summary.h"
#include "tools/composer/imported_board.h"
#include "tools/composer/layout_file.h"

namespace bbsdir::tools {

// `boards` are in the menu's order. Fills the summary's names, replacements
// and categories. With `news` (import --previous), the new boards get their
// option and the intro counts them and the boards gone. A `title` (UTF-8, at
// most kLongestTitle characters) names the edition on the screens and is kept
// in boards.json.
SourceTree compose_tree(const std::vector<ImportedBoard>& boards, const CategoryLayout& layout,
                        const std::string& edition, Diagnostics& diagnostics,
                        ImportSummary& summary, const EditionNews* news = nullptr,
                        const std::string& title = "");

// The newest date any board carries (updated or verified), "" when none does.
std::string edition_of(const std::vector<ImportedBoard>& boards);

}  // namespace bbsdir::tools
