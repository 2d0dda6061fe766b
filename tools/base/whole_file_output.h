// Writing an output file whole or not at all: the bytes go to a new file
// beside it, which is renamed over the target only once every byte is
// written and flushed, so a failure (a full disk, a missing folder) leaves
// whatever was there before untouched and no partial file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bbsdir::tools {

// False with `error` ("cannot write ...: reason") when it cannot.
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes,
                      std::string& error);

}  // namespace bbsdir::tools
