/*
 * Replaces a destination folder with a freshly saved source tree using renames. It first checks
 * that the destination may be overwritten, then saves into a hidden staging folder beside it,
 * moves any earlier tree aside, renames the staging folder into place and only then deletes the
 * earlier tree. On any failure the staging folder is removed, and an earlier tree that was moved
 * aside is put back under its own name.
 */
#include "tools/import/tree_writer.h"

#include <stdlib.h>

#include "tools/listing/board.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// A new folder beside `destination` named after it, or an empty path.
fs::path make_sibling_folder(const fs::path& destination, const char* purpose) {
  // A bare name such as "out" has an empty parent, so the new folder is made in the working
  // directory.
  const fs::path parent =
      destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
  // For destination "trees/winter" and purpose "import" the pattern is
  // "trees/.winter.import-XXXXXX"; mkdtemp fills in the six X's in place, so the pattern must be a
  // writable string, and the filled-in string is what is returned.
  std::string pattern =
      (parent / ("." + destination.filename().string() + "." + purpose + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// A folder counts as an earlier import only when the listing file and boards.txt are both regular
// files in it; a filesystem error counts as not.
bool is_earlier_import(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / kListingFileName, error) &&
         fs::is_regular_file(folder / "boards.txt", error);
}

}  // namespace

// Only a missing destination, an empty folder or an earlier import may be replaced; anything else
// is reported and refused.
bool may_write_tree(const fs::path& destination, Diagnostics& diagnostics) {
  std::error_code error;
  if (!fs::exists(destination, error)) return true;
  if (!fs::is_directory(destination, error)) {
    diagnostics.error(destination.string(), "exists and is not a folder");
    return false;
  }
  if (fs::is_empty(destination, error) || is_earlier_import(destination)) return true;
  diagnostics.error(destination.string(),
                    "exists and is neither empty nor a tree import wrote (with boards.json); "
                    "give a new folder");
  return false;
}

bool write_tree_in_place(const SourceTree& tree, const fs::path& destination,
                         Diagnostics& diagnostics) {
  if (!may_write_tree(destination, diagnostics)) return false;
  std::error_code error;
  const fs::path staging = make_sibling_folder(destination, "import");
  if (staging.empty()) {
    diagnostics.error(destination.string(), "cannot make a temporary folder beside it");
    return false;
  }
  if (!save_source_tree(tree, staging, diagnostics)) {
    fs::remove_all(staging, error);
    return false;
  }
  fs::path previous;
  if (fs::exists(destination, error)) {
    previous = make_sibling_folder(destination, "previous");
    // Only a unique unused name is wanted for the earlier tree, so the empty folder mkdtemp made
    // there is removed before the tree is renamed onto that name.
    fs::remove(previous, error);
    fs::rename(destination, previous, error);
    if (error) {
      diagnostics.error(destination.string(),
                        "cannot move the earlier tree aside: " + error.message());
      fs::remove_all(staging, error);
      return false;
    }
  }
  fs::rename(staging, destination, error);
  if (error) {
    diagnostics.error(destination.string(), "cannot put the new tree in place: " + error.message());
    std::error_code ignored;
    // Moving the earlier tree back leaves the destination as it was before the failed swap.
    if (!previous.empty()) fs::rename(previous, destination, ignored);
    fs::remove_all(staging, ignored);
    return false;
  }
  // mkdtemp made it private; a source tree is an ordinary folder.
  fs::permissions(destination,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  // The earlier tree is deleted last, only once the new one is in place.
  if (!previous.empty()) fs::remove_all(previous, error);
  return true;
}

}  // namespace bbsdir::tools
