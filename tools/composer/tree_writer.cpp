#include "tools/composer/tree_writer.h"

#include "tools/listing/board.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

bool is_earlier_import(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / kListingFileName, error) &&
         fs::is_regular_file(folder / "boards.txt", error);
}

// An existing folder is replaced only when it is empty or an earlier import.
bool replaceable(const fs::path& destination, std::string& why) {
  std::error_code error;
  if (fs::is_empty(destination, error) || is_earlier_import(destination)) return true;
  why = "exists and is neither empty nor a tree import wrote (with boards.json); give a new folder";
  return false;
}

}  // namespace

bool may_write_tree(const fs::path& destination, Diagnostics& diagnostics) {
  std::error_code error;
  if (!fs::exists(destination, error)) return true;
  std::string why = "exists and is not a folder";
  if (fs::is_directory(destination, error) && replaceable(destination, why)) return true;
  diagnostics.error(destination.string(), why);
  return false;
}

bool write_tree_in_place(const SourceTree& tree, const fs::path& destination,
                         Diagnostics& diagnostics) {
  // Hand edits live in overrides/, which a new import leaves as it was.
  return save_source_tree(tree, destination, replaceable, diagnostics, true);
}

}  // namespace bbsdir::tools
