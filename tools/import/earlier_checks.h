// A publisher imports each new edition of the lists over the tree the last
// probe wrote. What the checks found stays with the services still listed,
// matched by protocol, address and port: the day a board last answered
// would otherwise be lost with every import, and with it the sight of a
// board that has been quiet for months.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

// Gives each service of `boards` without a check of its own the check its
// twin in `tree`'s boards.json had (nothing when `tree` holds none).
// Returns the login screen files those checks name, by path in the tree,
// read from `tree`, to be written into the new one.
std::map<std::string, std::string> carry_earlier_checks(std::vector<ImportedBoard>& boards,
                                                        const std::filesystem::path& tree);

}  // namespace bbsdir::tools
