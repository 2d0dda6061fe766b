// The program's entry and its main screen: the intro, the main loop, the
// directory menu (24 boards a page in two columns, with a marker), the
// detail view and the farewell.
#pragma once

#include <cstdint>
#include <string>

#include "browser/session.h"

namespace bbsdir {

// What the menu ends with: a detail file name, or an action key (Ctrl-C,
// Esc, or "s" in either case) when the name is empty.
struct MenuResult {
  std::string detail_file;
  std::uint8_t action = 0;
};

// "file" and the record index padded with zeros to four digits.
std::string detail_file_name(int record_index);

MenuResult run_menu(Session& session);

// Draws the marker on `slot`, erasing the previously drawn one unless this is
// the first drawing after a redraw; then parks the cursor.
void draw_menu_marker(Session& session, int slot, bool first);

// Clears the screen with the current attribute, shows the farewell screen M2
// and ends the program with status 0.
[[noreturn]] void farewell(Session& session);

// Runs the whole program on the session's console and data files and returns
// its exit status. A break request at any key wait shows the farewell.
int run_browser(Session& session);

}  // namespace bbsdir
