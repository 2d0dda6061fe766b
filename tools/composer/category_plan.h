// The categories of an imported directory: for each group of page 0 and for
// the groups of pages 1 and 2, the options the boards' facets call for, the
// bit of each, and each board's bits. Only values some board carries become
// options.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/composer/facets.h"
#include "tools/composer/imported_board.h"
#include "tools/composer/layout_file.h"

namespace bbsdir::tools {

struct CategoryOption {
  int page = 0;
  int bit = 0;
  std::string label;  // UTF-8, fitted to CP437 and to the page's width
  int boards = 0;     // how many boards carry it
};

struct CategoryGroup {
  int page = 0;
  int group = 0;  // page 0: 0-5; pages 1 and 2: counted down the page from 0
  Facet facet = Facet::kNone;
  std::vector<CategoryOption> options;  // in the order shown, bits ascending
  std::string title;                    // the heading where not the facet's ("Canada")
};

struct CategoryPlan {
  std::vector<CategoryGroup> groups;                     // page 0's, then page 1's, page 2's
  std::vector<std::array<std::uint32_t, 3>> board_bits;  // by board, indexed by page
  std::array<std::vector<Facet>, 3> page_facets;         // what the layout put on each page
};

// The first bit and the number of bits of each page-0 group.
struct BitRange {
  int first = 0;
  int count = 0;
};
BitRange page0_group_bits(int group);

// Longest option label: a right-column label may not pass column 80.
inline constexpr std::size_t kOptionLabelLength = 34;
// Options a page holds: one a bit.
inline constexpr int kOptionsPerPage = 32;
// Rows options and headings may take: below the title, above the footers,
// in each of two columns.
inline constexpr int kFirstPageRow = 4;
inline constexpr int kLastPageRow = 21;
inline constexpr int kColumnRows = kLastPageRow - kFirstPageRow + 1;

// Warns of layout rules that offer nothing and of software left without an
// option. Where the layout leaves a page of pages 1 and 2 empty while the
// other holds several facets, one moves over.
CategoryPlan plan_categories(const std::vector<ImportedBoard>& boards, const CategoryLayout& layout,
                             const FacetContext& context, Diagnostics& diagnostics);

}  // namespace bbsdir::tools
