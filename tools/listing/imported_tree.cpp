#include "tools/listing/imported_tree.h"

#include "formats/data_names.h"
#include "formats/string_file.h"
#include "tools/compiler/board_list.h"
#include "tools/compiler/page_source.h"
#include "tools/compiler/source_tree.h"
#include "tools/listing/listing_json.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The codec's "FILE: what is wrong", as a diagnostic at FILE.
void report(const ListingRead& read, const fs::path& file, Diagnostics& diagnostics) {
  const std::string prefix = file.string() + ": ";
  const bool named = read.error.rfind(prefix, 0) == 0;
  diagnostics.error(file.string(), named ? read.error.substr(prefix.size()) : read.error);
}

// boards.json of the tree at `root`, or the error that says why not.
std::optional<Listing> read_tree_listing(const fs::path& root, const std::string& command,
                                         Diagnostics& diagnostics) {
  const fs::path file = root / kListingFileName;
  if (!path_exists(file)) {
    diagnostics.error(root.string(), std::string("no ") + kListingFileName + ": " + command +
                                         " needs a source tree made by `bbsdir-data import`, "
                                         "which keeps the boards' addresses there, or a data "
                                         "folder built from one");
    return std::nullopt;
  }
  ListingRead read = read_listing(file);
  if (!read.listing) {
    report(read, file, diagnostics);
    return std::nullopt;
  }
  return std::move(read.listing);
}

// The items of page `page`, from its readable form (a page given raw holds
// no labels the commands could name).
std::vector<CheckedItem> page_items(const SourceTree& tree, int page, Diagnostics& diagnostics) {
  const auto found = tree.texts.find(page_path(page));
  if (found == tree.texts.end()) return {};
  auto compiled = compile_page_file(found->second, found->first, diagnostics);
  return compiled ? compiled->items : std::vector<CheckedItem>{};
}

// A data folder (build's output) rather than a source tree: it has the
// board records and no board list.
bool is_data_folder(const fs::path& root) {
  return path_exists(root / kInitName) && !path_exists(root / kBoardsPath);
}

// The records and pages of a data folder holding boards.json, read as the
// browser reads them.
bool load_built_folder(const fs::path& root, ImportedTree& imported, Diagnostics& diagnostics) {
  const DataDirectory files(root);
  for (int page = 0; page < 3; ++page) {
    const std::string name = page_file_name(page);
    if (const auto file = load_string_file(files, name))
      imported.pages[page] = stored_page_items(*file, name);
  }
  const auto init = load_init(files);
  if (!init) {
    diagnostics.error((root / kInitName).string(), "cannot be read");
    return false;
  }
  imported.records = init->records;
  return true;
}

// The records and pages of a source tree's readable files.
bool load_source_folder(const fs::path& root, ImportedTree& imported, Diagnostics& diagnostics) {
  Diagnostics tree_problems;  // files of the tree the command does not read are not its concern
  const SourceTree tree = load_source_tree(root, tree_problems);
  const int errors_before = diagnostics.errors();
  for (int page = 0; page < 3; ++page)
    imported.pages[page] = page_items(tree, page, diagnostics);
  const auto boards_text = tree.texts.find(std::string(kBoardsPath));
  if (boards_text == tree.texts.end()) {
    diagnostics.error((root / kBoardsPath).string(), "missing");
    return false;
  }
  const std::string label = (root / kBoardsPath).string();
  const auto lines = parse_board_list(boards_text->second, label, diagnostics);
  if (!lines || diagnostics.errors() > errors_before) return false;
  auto records = board_records(*lines, label, imported.categories(), diagnostics);
  if (!records) return false;
  imported.records = std::move(*records);
  return true;
}

}  // namespace

std::optional<ImportedTree> load_imported_tree(const fs::path& root, const std::string& command,
                                               Diagnostics& diagnostics) {
  if (!is_folder(root)) {
    diagnostics.error(root.string(), "not a folder");
    return std::nullopt;
  }
  auto listing = read_tree_listing(root, command, diagnostics);
  if (!listing) return std::nullopt;
  ImportedTree imported;
  imported.listing = std::move(*listing);
  const bool built = is_data_folder(root);
  if (!(built ? load_built_folder(root, imported, diagnostics)
              : load_source_folder(root, imported, diagnostics)))
    return std::nullopt;
  if (imported.records.size() != imported.listing.boards.size()) {
    const std::string list(built ? kInitName : kBoardsPath);
    diagnostics.error((root / kListingFileName).string(),
                      "holds " + std::to_string(imported.listing.boards.size()) + " boards and " +
                          list + " " + std::to_string(imported.records.size()) +
                          "; they must list the same boards in the same order");
    return std::nullopt;
  }
  return imported;
}

std::optional<Listing> load_edition(const fs::path& path, const std::string& command,
                                    Diagnostics& diagnostics) {
  if (is_folder(path)) return read_tree_listing(path, command, diagnostics);
  if (!path_exists(path)) {
    diagnostics.error(path.string(), "no such folder or file");
    return std::nullopt;
  }
  ListingRead read = read_listing(path);
  if (!read.listing) {
    report(read, path, diagnostics);
    return std::nullopt;
  }
  return std::move(read.listing);
}

}  // namespace bbsdir::tools
