// A whole file read back, for checking what a program or a command wrote.
#pragma once

#include <filesystem>
#include <string>

namespace bbsdir::testing {

// The whole file, bytes as they are ("" when it cannot be read).
std::string file_text(const std::filesystem::path& path);

}  // namespace bbsdir::testing
