#include "browser/program.h"

#include <optional>
#include <variant>

#include "browser/keyboard.h"
#include "browser/menu.h"
#include "browser/screen_helpers.h"
#include "browser/selection.h"
#include "browser/text_screen.h"
#include "console/attribute.h"
#include "formats/data_names.h"

namespace bbsdir {

namespace {

// The program always ends with status 0, however it ends.
constexpr int kExitStatus = 0;

std::optional<Interrupt> show_intro(Session& session) {
  Screen& screen = session.console.screen();
  screen.clear();
  show_text_screen(session, kIntroName);
  screen.set_foreground(kWhite);
  centre_line(screen, 25, "Press any key to continue.");
  return wait_key(session.console);
}

std::optional<Interrupt> show_detail(Session& session, int record) {
  Screen& screen = session.console.screen();
  screen.set_attribute(kLightGreyOnBlack);
  screen.clear();
  session.console.write_output("\n");
  show_text_screen(session, detail_file_name(record));
  screen.set_foreground(kWhite);
  centre_line(screen, 25, "Press any key to return to menu.");
  return wait_key(session.console);
}

// Clears the screen with the current attribute and shows the farewell screen.
int farewell(Session& session) {
  session.console.screen().clear();
  show_text_screen(session, kFarewellScreenName);
  return kExitStatus;
}

int end_on(Session& session, Interrupt interrupt) {
  if (interrupt == Interrupt::kBreak) return farewell(session);
  return kExitStatus;
}

// Ends the run when `init` cannot be read: the message goes to standard error.
int end_without_directory(Session& session) {
  Screen& screen = session.console.screen();
  screen.set_attribute(kLightGreyOnBlack);
  screen.clear();
  session.console.write_error("\nError opening file \"init\"\n\n");
  return kExitStatus;
}

// Each turn runs the menu and what it chose; returns the exit status once
// the user leaves or a key wait is interrupted.
int run_main_loop(Session& session) {
  for (;;) {
    std::optional<Interrupt> interrupt;
    const MenuChoice choice = run_menu(session);
    if (const auto* detail = std::get_if<ShowDetail>(&choice)) {
      interrupt = show_detail(session, detail->record);
    } else if (std::holds_alternative<OpenSelection>(choice)) {
      interrupt = run_selection(session);
    } else if (std::holds_alternative<LeaveProgram>(choice)) {
      return farewell(session);
    } else {
      interrupt = std::get<Interrupt>(choice);
    }
    if (interrupt) return end_on(session, *interrupt);
  }
}

}  // namespace

int run_browser(Session& session) {
  session.criteria = Criteria{};
  if (const auto interrupt = show_intro(session)) return end_on(session, *interrupt);
  std::optional<InitContents> init = load_init(session.files);
  if (!init) return end_without_directory(session);
  session.table.records = std::move(init->records);
  return run_main_loop(session);
}

}  // namespace bbsdir
