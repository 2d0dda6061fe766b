/*
 * Positioning helpers the screens draw with; each writes in whatever attribute is current.
 */
#include "browser/screen_helpers.h"

#include "console/attribute.h"

namespace bbsdir {

// E.g. a 38-character hint starts at column 41 - 19 = 22.
void centre_line(Screen& screen, int row, std::string_view text) {
  write_at(screen, 41 - static_cast<int>(text.size()) / 2, row, text);
}

void park_cursor(Screen& screen) {
  screen.set_foreground(kBlack);
  screen.move_to(1, 1);
  screen.clear_to_end_of_row();
}

void write_at(Screen& screen, int column, int row, std::string_view text) {
  screen.move_to(column, row);
  screen.write(text);
}

}  // namespace bbsdir
