/*
 * Draws text screens from a data file's strings, and the red screen shown when a data file cannot
 * be opened. show_text_screen opens the named file through the session's data directory and writes
 * each string, followed by a newline, to standard output, or falls back to
 * show_missing_file_screen.
 */
#include "browser/text_screen.h"

#include "browser/screen_helpers.h"
#include "console/attribute.h"
#include "formats/string_file.h"

#ifndef BBSDIR_BOARD_NAME
// A build may define the board's name and number; these defaults apply only when it does not.
#define BBSDIR_BOARD_NAME "Harbor Lights"
#endif
#ifndef BBSDIR_BOARD_PHONE
#define BBSDIR_BOARD_PHONE "555-0142"
#endif

namespace bbsdir {

namespace {

constexpr std::string_view kUpdateLine =
    "Call " BBSDIR_BOARD_NAME " BBS at " BBSDIR_BOARD_PHONE " for an update.";
// The literals join at compile time, so a longer name or number passed to the build fails here
// instead of spilling past an 80-column row.
static_assert(kUpdateLine.size() <= 80, "the distributor's line must fit on one screen row");

}  // namespace

void show_text_screen(Session& session, std::string_view file_name) {
  std::optional<DataFile> file = session.files.open(file_name);
  if (!file) {
    show_missing_file_screen(session.console.screen());
    return;
  }
  for_each_text(*file, kScreenStringBuffer, [&](std::string& text) {
    text.push_back('\n');
    session.console.write_output(text);
  });
}

void show_missing_file_screen(Screen& screen) {
  screen.set_attribute(kBlinkingWhiteOnRed);
  screen.clear();
  centre_line(screen, 2, "FILE READ ERROR!");
  screen.set_attribute(kWhiteOnRed);
  centre_line(screen, 4, "This copy of the program is incomplete.");
  centre_line(screen, 5, kUpdateLine);
  centre_line(screen, 8, "May bad things happen to the person who removed the files.");
}

}  // namespace bbsdir
