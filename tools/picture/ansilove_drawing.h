// libansilove's drawing of a .BIN dump (console/bin_dump.h) of 80 columns:
// the PC's 8x16 font, 8 pixels a column and 16 a row, as the ansilove
// program draws it with `-t bin -c 80`.
#pragma once

#include <optional>
#include <string>

namespace bbsdir::tools {

// The PNG file's bytes; empty with `error` set when libansilove fails.
std::optional<std::string> draw_bin(std::string bin, std::string& error);

}  // namespace bbsdir::tools
