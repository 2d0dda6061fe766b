// A text screen drawn the way the browser draws one: each string of the
// file, unscrambled and followed by a newline, through the standard-stream
// interpreter onto an 80 x 25 screen.
#pragma once

#include <filesystem>
#include <optional>

#include "console/screen.h"
#include "formats/data_file.h"

namespace bbsdir::tools {

Frame draw_text_screen(DataFile& file);

// The same for the file at `path`. Empty when the file cannot be read.
std::optional<Frame> draw_text_screen(const std::filesystem::path& path);

}  // namespace bbsdir::tools
