/*
 * Decides whether a terminal holds the fixed screen, and builds the notice shown when it does not,
 * with its words wrapped by hand to the terminal's width.
 */
#include "terminal/size_notice.h"

#include <sstream>

#include "console/screen.h"

namespace bbsdir {

bool terminal_fits_screen(int columns, int rows) {
  return columns >= kColumns && rows >= kRows;
}

std::string size_notice(int columns, int rows) {
  const std::string text = "bbsdir needs a terminal of " + std::to_string(kColumns) + "x" +
                           std::to_string(kRows) + " or larger; this one is " +
                           std::to_string(columns) + "x" + std::to_string(rows) + ".";
  // Reset attributes, home the cursor, clear the screen.
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  std::istringstream words(text);
  std::string word;
  int line_length = 0;
  // A width of 0 or less falls back to the screen's width.
  const int width = columns > 0 ? columns : kColumns;
  while (words >> word) {
    const int length = static_cast<int>(word.size());
    // A word that would pass the width starts a new line; a word longer than the width is never
    // split.
    if (line_length > 0 && line_length + 1 + length > width) {
      out += "\r\n";
      line_length = 0;
    } else if (line_length > 0) {
      out.push_back(' ');
      ++line_length;
    }
    out += word;
    line_length += length;
  }
  return out;
}

}  // namespace bbsdir
