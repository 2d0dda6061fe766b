#include "tools/probe/probe_tree.h"

#include <regex>

#include "formats/data_names.h"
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
  if (!fs::exists(copy, error)) return default_layout();
  const auto text = read_whole_file(copy);
  if (!text) {
    diagnostics.error(copy.string(), "cannot read the layout file");
    return std::nullopt;
  }
  return parse_layout(*text, copy.string(), diagnostics);
}

// The intro's "N new, M gone", which import wrote from the edition before.
int boards_gone(const fs::path& root) {
  const auto intro = read_whole_file(root / screen_path(kIntroName));
  static const std::regex kCounts(R"(\b([0-9]+) new, ([0-9]+) gone\b)");
  std::smatch found;
  if (!intro || !std::regex_search(*intro, found, kCounts)) return -1;
  return std::stoi(found[2].str());
}

// What import found new against the edition before, as the tree keeps it:
// the boards holding the "New this edition" option, and the count gone.
std::optional<EditionNews> news_of(const fs::path& root, const ImportedTree& before) {
  EditionNews news;
  news.gone = boards_gone(root);
  PageBits bits{};
  std::string error, warning;
  const bool offered = before.categories().resolve(kNewThisEdition, bits, error, warning);
  if (!offered && news.gone < 0) return std::nullopt;
  for (const DirectoryRecord& record : before.records) {
    const bool is_new =
        offered && ((record.page0_bits & bits[0]) != 0 || (record.page1_bits & bits[1]) != 0 ||
                    (record.page2_bits & bits[2]) != 0);
    news.is_new.push_back(is_new);
    news.new_boards += is_new ? 1 : 0;
  }
  news.gone = std::max(news.gone, 0);
  return news;
}

}  // namespace

std::optional<SourceTree> recompose_tree(const fs::path& root, const ImportedTree& before,
                                         const Listing& listing,
                                         const std::map<std::string, std::string>& login_files,
                                         Diagnostics& diagnostics) {
  const auto layout = layout_of(root, diagnostics);
  if (!layout) return std::nullopt;
  std::vector<ImportedBoard> boards;
  const std::string where = (root / kListingFileName).string();
  for (const Board& board : listing.boards)
    boards.push_back({board, where, 0});
  const std::optional<EditionNews> news = news_of(root, before);
  ImportSummary summary;
  SourceTree tree = compose_tree(boards, *layout, listing.edition, diagnostics, summary,
                                 news ? &*news : nullptr, listing.title);
  if (const auto copy = read_whole_file(root / kLayoutCopyPath))
    tree.texts[kLayoutCopyPath] = *copy;
  for (const auto& [path, screen] : login_files)
    tree.texts[path] = screen;
  return tree;
}

}  // namespace bbsdir::tools
