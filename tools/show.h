// `show`: a text screen drawn as the browser draws it.
#pragma once

#include <filesystem>
#include <optional>

#include "console/screen.h"

namespace bbsdir::tools {

// The screen the text file at `path` leaves: each stored string unscrambled,
// a newline after it, through the standard-stream interpreter onto the
// 80 x 25 screen. Empty when the file cannot be read.
std::optional<Frame> draw_text_screen(const std::filesystem::path& path);

}  // namespace bbsdir::tools
