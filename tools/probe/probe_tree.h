// The source tree a probe writes: the tree recomposed from the checked
// boards exactly as import composes it, so every screen takes up what the
// checks found, with all else kept as the import made it: the layout import
// was given (its copy in the tree), the "New this edition" option and the
// intro's count of boards new and gone (as boards.json keeps them), and the
// login screens beside.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tools/base/diagnostics.h"
#include "tools/compiler/source_tree.h"
#include "tools/listing/board.h"

namespace bbsdir::tools {

// `listing` is the boards.json of the tree at `root`, its boards as checked;
// `login_files` the login screens by path in the tree.
std::optional<SourceTree> recompose_tree(const std::filesystem::path& root, const Listing& listing,
                                         const std::map<std::string, std::string>& login_files,
                                         Diagnostics& diagnostics);

}  // namespace bbsdir::tools
