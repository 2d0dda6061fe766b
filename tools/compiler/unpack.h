// Turns a data directory back into a source tree that builds into the same
// bytes. What the readable forms cannot express goes to raw/ as it stands.
#pragma once

#include <filesystem>

#include "tools/base/diagnostics.h"
#include "tools/compiler/source_tree.h"

namespace bbsdir::tools {

// The source tree of the data directory `data`, raw files read from there.
// Warns about files it leaves out and about missing files.
SourceTree unpack_directory(const std::filesystem::path& data, Diagnostics& diagnostics);

}  // namespace bbsdir::tools
