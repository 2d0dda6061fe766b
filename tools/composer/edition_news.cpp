/*
 * Works out which imported boards are new against a previous listing, and adds a "New this
 * edition" option to the category plan. compare_with_previous wraps the boards in a listing and
 * counts the diff's new and gone boards. add_news_option then looks for room on page 1, and
 * failing that page 2. It puts a group of its own first on that page at the lowest free bit, and
 * sets that bit for each new board.
 */
#include "tools/composer/edition_news.h"

#include "tools/listing/edition_diff.h"

namespace bbsdir::tools {

namespace {

int options_on(const CategoryPlan& plan, int page) {
  int options = 0;
  for (const CategoryGroup& group : plan.groups)
    if (group.page == page) options += static_cast<int>(group.options.size());
  return options;
}

// Returns -1 when all 32 bits on the page are taken.
int lowest_free_bit(const CategoryPlan& plan, int page) {
  std::uint32_t used = 0;
  for (const CategoryGroup& group : plan.groups)
    if (group.page == page)
      for (const CategoryOption& option : group.options)
        used |= 1u << option.bit;
  for (int bit = 0; bit < 32; ++bit)
    if ((used & (1u << bit)) == 0) return bit;
  return -1;
}

// A group of its own at the top of the page: a page holds several facets,
// and the news belongs under none of their headings.
CategoryGroup& news_group_on(CategoryPlan& plan, int page) {
  auto before = plan.groups.begin();
  // Stops at the first group on this page or a later one. With groups ordered by page, the news
  // group is inserted first on its page.
  while (before != plan.groups.end() && before->page < page)
    ++before;
  return *plan.groups.insert(before, CategoryGroup{page, 0, Facet::kNone, {}, ""});
}

}  // namespace

EditionNews compare_with_previous(const std::vector<ImportedBoard>& boards,
                                  const Listing& previous) {
  Listing current;
  // The boards are kept in the given order, so a change's index is a position in `boards` and in
  // is_new.
  for (const ImportedBoard& board : boards)
    current.boards.push_back(board.board);
  const EditionDiff diff = diff_editions(previous, current);
  EditionNews news;
  news.is_new.assign(boards.size(), false);
  for (const BoardChange& change : diff.changes)
    if (change.kind == ChangeKind::kNew) news.is_new[change.index] = true;
  news.new_boards = diff.count(ChangeKind::kNew);
  news.gone = diff.count(ChangeKind::kGone);
  return news;
}

void add_news_option(CategoryPlan& plan, const EditionNews& news, Diagnostics& diagnostics) {
  if (news.new_boards == 0) return;
  // Page 0 is never tried. Page 1 is taken unless it already holds kOptionsPerPage options.
  int page = 1;
  while (page <= 2 && options_on(plan, page) >= kOptionsPerPage)
    ++page;
  if (page > 2) {
    diagnostics.warning(
        "--previous", std::string("pages 2 and 3 are full; no \"") + kNewThisEdition + "\" option");
    return;
  }
  const int bit = lowest_free_bit(plan, page);
  news_group_on(plan, page)
      .options.push_back(CategoryOption{page, bit, kNewThisEdition, news.new_boards});
  // The loop stops at the shorter of the two vectors.
  for (std::size_t i = 0; i < news.is_new.size() && i < plan.board_bits.size(); ++i)
    if (news.is_new[i]) plan.board_bits[i][page] |= 1u << bit;
}

}  // namespace bbsdir::tools
