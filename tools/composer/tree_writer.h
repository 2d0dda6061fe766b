// Puts a written source tree in place whole or not at all (through the
// toolkit's file output). A destination that exists must be empty or a tree
// import wrote before (it has boards.json and boards.txt); that one is
// replaced.
#pragma once

#include <filesystem>

#include "tools/base/diagnostics.h"
#include "tools/compiler/source_tree.h"

namespace bbsdir::tools {

bool write_tree_in_place(const SourceTree& tree, const std::filesystem::path& destination,
                         Diagnostics& diagnostics);

// Whether `destination` may be written: absent, empty, or an earlier import.
// Reports why not.
bool may_write_tree(const std::filesystem::path& destination, Diagnostics& diagnostics);

}  // namespace bbsdir::tools
