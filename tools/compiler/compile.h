// Builds a data directory from a source tree, in memory first: nothing is
// written unless the whole tree is free of errors.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tools/base/diagnostics.h"
#include "tools/compiler/source_tree.h"

namespace bbsdir::tools {

// Data file name (or boards.json) -> bytes.
using DataSet = std::map<std::string, std::string>;

std::optional<DataSet> compile_tree(const SourceTree& tree, Diagnostics& diagnostics);

// As compile_tree, but keeps every file that came out without an error.
DataSet compile_files(const SourceTree& tree, Diagnostics& diagnostics);

// Writes the data files as the folder `destination` (made if need be),
// whole: the new edition is staged beside it and swapped in, so callers
// browsing the folder see one edition or the other, never a mix. Data files
// the set does not hold are gone from the new edition, so that no board
// removed from the sources lingers, and so is a boards.json it does not hold;
// any other file there is kept. Only data file names and boards.json (the
// tree's, as it stands) are ever written.
bool write_data_set(const DataSet& data, const std::filesystem::path& destination,
                    Diagnostics& diagnostics);

}  // namespace bbsdir::tools
