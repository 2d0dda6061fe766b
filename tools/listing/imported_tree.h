// A source tree as `import` writes it, read for the commands that need the
// boards' structured fields beside their categories (export, diff): the
// board list and the pages give each board's category bits, boards.json
// (in the same order) its services, place, software and the rest.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "formats/init_file.h"
#include "tools/base/diagnostics.h"
#include "tools/compiler/categories.h"
#include "tools/compiler/page_items.h"
#include "tools/listing/board.h"

namespace bbsdir::tools {

struct ImportedTree {
  Listing listing;                                // boards in the menu's order
  std::vector<DirectoryRecord> records;           // records[i] is listing.boards[i]'s
  std::array<std::vector<CheckedItem>, 3> pages;  // the options of the three pages

  CategoryIndex categories() const { return CategoryIndex(pages); }
};

// Reads the tree at `root`, or the data folder built from it (which holds
// boards.json, init and the pages). Every problem goes to `diagnostics`;
// empty when any is an error. A folder without boards.json (a tree made by
// hand) is an error that says the command needs an imported tree; `command`
// names it there.
std::optional<ImportedTree> load_imported_tree(const std::filesystem::path& root,
                                               const std::string& command,
                                               Diagnostics& diagnostics);

// The listing of an edition: the boards.json of a source tree or of a data
// folder, or a boards.json given as a file. Only the listing is read, not the pages.
std::optional<Listing> load_edition(const std::filesystem::path& path, const std::string& command,
                                    Diagnostics& diagnostics);

}  // namespace bbsdir::tools
