// The detail screen every imported board shares: its full name in a box, a
// label and value for each thing the board has (each way to call it, web,
// location, software, sysop, nodes, networks, dates), then its description
// reflowed into the rows left. It fits between the blank first row the
// browser leaves and the prompt on row 25, and no line reaches column 80.
#pragma once

#include <string>

#include "tools/base/diagnostics.h"
#include "tools/listing/board.h"

namespace bbsdir::tools {

// Rows a detail text may fill: rows 2 to 24.
inline constexpr int kDetailRows = 23;
// Columns a line may fill: 1 to 79.
inline constexpr int kDetailWidth = 79;

// `board`'s text fields must be fitted to CP437 already. A description cut
// to fit is reported at `where`.
std::string render_detail_screen(const Board& board, const std::string& where,
                                 Diagnostics& diagnostics);

// `text` broken at blanks into lines of at most `width` characters (a word
// longer than that is broken where it must).
std::vector<std::string> reflow(std::string_view text, std::size_t width);

}  // namespace bbsdir::tools
