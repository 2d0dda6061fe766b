// Reads a data directory the way the browser does and reports every
// problem: what the browser would stumble over is an error, what it copes
// with but probably was not meant is a warning.
#pragma once

#include <filesystem>

#include "tools/base/diagnostics.h"

namespace bbsdir::tools {

void check_directory(const std::filesystem::path& data, Diagnostics& diagnostics);

}  // namespace bbsdir::tools
