// Screens drawn from scrambled string files, and the screen that reports a
// data file that cannot be read.
#pragma once

#include <string_view>

#include "browser/session.h"

namespace bbsdir {

// Writes each string of the file, unscrambled and followed by a newline, to
// standard output at the cursor. A file that cannot be opened shows the
// missing-file screen instead.
void show_text_screen(Session& session, std::string_view file_name);

// The red screen that reports an incomplete copy. It waits for no key and
// leaves the attribute at bright white on red.
void show_missing_file_screen(Screen& screen);

}  // namespace bbsdir
