// How a text screen or detail text lands on the 80x25 screen, played through
// the browser's own stream interpreter: a text taller than the screen loses
// its top rows to scrolling, and a line whose last glyph fills column 80
// wraps the cursor, so that the line feed after it leaves a blank row (which
// matters unless the next line places the cursor itself).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/base/diagnostics.h"

namespace bbsdir::tools {

enum class TextKind {
  kScreen,  // drawn on a cleared screen from the top-left corner
  kDetail,  // drawn below a blank first row
};

// `texts` are the strings as the browser writes them (CP437, without the
// line feed that follows each); `where(i)` names string i in reports.
void check_text_layout(const std::vector<std::string>& texts, TextKind kind,
                       const std::string& file,
                       const std::function<std::string(std::size_t)>& where,
                       Diagnostics& diagnostics);

}  // namespace bbsdir::tools
