// The program's entry and flow: the intro, loading the directory, the main
// loop around the menu (detail view, category selection) and the farewell.
#pragma once

#include "browser/session.h"

namespace bbsdir {

// Runs the whole program on the session's console and data files and returns
// its exit status. A break request at any key wait shows the farewell; the
// end of all input ends the program where it stands.
int run_browser(Session& session);

}  // namespace bbsdir
