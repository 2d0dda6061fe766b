// The directory menu: the boards of the current selection, 24 to a page in
// two columns, with a marker the user moves; the header counts the boards.
#pragma once

#include <variant>

#include "browser/outcome.h"
#include "browser/session.h"

namespace bbsdir {

// What the menu ends with.
struct ShowDetail {
  int record = 0;  // the index of the chosen board's record
};
struct OpenSelection {};
struct LeaveProgram {};  // Esc or Ctrl-C
using MenuChoice = std::variant<ShowDetail, OpenSelection, LeaveProgram, Interrupt>;

MenuChoice run_menu(Session& session);

// Draws the marker on `slot`, erasing the previously drawn one unless this is
// the first drawing after a redraw; then parks the cursor.
void draw_menu_marker(Session& session, int slot, bool first);

}  // namespace bbsdir
