/*
 * Rebuilds the source tree from a checked listing through the same compose_tree step import uses.
 * The layout is read back from its copy in the tree, or the default is used when there is none,
 * and the edition news is rebuilt from the listing's own fields. The layout copy and the login
 * screens are then added as texts, so that writing the tree keeps them.
 */
#include "tools/probe/probe_tree.h"

#include "tools/base/file_io.h"
#include "tools/composer/directory_tree.h"
#include "tools/composer/edition_news.h"
#include "tools/composer/layout_file.h"
#include "tools/listing/board.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

std::optional<CategoryLayout> layout_of(const fs::path& root, Diagnostics& diagnostics) {
  const fs::path copy = root / kLayoutCopyPath;
  std::error_code error;
  // A missing copy means the default layout; a copy that exists but cannot be read is an error and
  // stops the recompose.
  if (!fs::exists(copy, error)) return default_layout();
  const auto text = read_whole_file(copy);
  if (!text) {
    diagnostics.error(copy.string(), "cannot read the layout file");
    return std::nullopt;
  }
  return parse_layout(*text, copy.string(), diagnostics);
}

// What import found new against the edition before, as boards.json keeps it.
std::optional<EditionNews> news_of(const Listing& listing) {
  // A negative `gone` means the listing keeps no news, so compose_tree is given nullptr. Example:
  // gone 2, with three boards flagged true, false, true, gives is_new {true, false, true} and
  // new_boards 2.
  if (listing.gone < 0) return std::nullopt;
  EditionNews news;
  news.gone = listing.gone;
  for (const Board& board : listing.boards) {
    news.is_new.push_back(board.new_this_edition);
    news.new_boards += board.new_this_edition ? 1 : 0;
  }
  return news;
}

}  // namespace

std::optional<SourceTree> recompose_tree(const fs::path& root, const Listing& listing,
                                         const std::map<std::string, std::string>& login_files,
                                         Diagnostics& diagnostics) {
  const auto layout = layout_of(root, diagnostics);
  if (!layout) return std::nullopt;
  std::vector<ImportedBoard> boards;
  const std::string where = (root / kListingFileName).string();
  for (const Board& board : listing.boards)
    boards.push_back({board, where, 0});
  const std::optional<EditionNews> news = news_of(listing);
  ImportSummary summary;
  SourceTree tree = compose_tree(boards, *layout, listing.edition, diagnostics, summary,
                                 news ? &*news : nullptr, listing.title);
  if (const auto copy = read_whole_file(root / kLayoutCopyPath))
    tree.texts[kLayoutCopyPath] = *copy;
  // Added after composing, so a login screen whose path matches a composed text replaces that
  // text.
  for (const auto& [path, screen] : login_files)
    tree.texts[path] = screen;
  return tree;
}

}  // namespace bbsdir::tools
