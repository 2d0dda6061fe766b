// An 80 x 25 frame as HTML: one block a row, each run of cells sharing an
// attribute one span whose classes name the VGA foreground (f0-f15), the
// background (b0-b7) and blinking (k). The text is the cells' CP437 glyphs as
// Unicode, escaped, so that it reads, selects and searches as text and no
// byte of a data file ever becomes markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace bbsdir::web {

// Cells of one row that act as a link (or, with `option` set, a button for
// the page's script that is a link to an anchor without it).
struct CellLink {
  int row = 1;
  int first_column = 1;
  int last_column = 1;
  std::string href;
  std::string data;  // a data-key attribute value the page's script reads; empty for none
};

// Escapes text for HTML content and attribute values.
std::string escape_html(std::string_view text);

// The glyph of `byte` as HTML text.
std::string glyph_html(std::uint8_t byte);

// The classes of a cell's attribute, e.g. "f14 b1 k".
std::string attribute_classes(std::uint8_t attribute);

// The rows of the frame inside <div id="ID" class="screen">.
std::string frame_html(const Frame& frame, const std::vector<CellLink>& links,
                       std::string_view id = "screen");

// The link over the first occurrence of `needle` in `row` of the frame, if
// the row shows it.
std::vector<CellLink> link_text(const Frame& frame, int row, std::string_view needle,
                                const std::string& href);

// Every row that shows `needle`, first occurrence only.
std::vector<CellLink> link_text_anywhere(const Frame& frame, std::string_view needle,
                                         const std::string& href);

}  // namespace bbsdir::web
