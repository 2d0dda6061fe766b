#include "browser/menu.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "browser/console.h"
#include "browser/selection.h"
#include "browser/textfiles.h"

namespace bbsdir {

namespace {

constexpr int kSlotsPerPage = 24;
constexpr int kSlotsPerColumn = 12;
constexpr int kFirstSlotRow = 8;

constexpr std::string_view kMoveHint = "Use the arrow keys to move the cursor.";
constexpr std::string_view kFirstPageHint = "First page - Press PG DN for next screen.";
constexpr std::string_view kLastPageHint = "Last page - Press PG UP for previous screen.";
constexpr std::string_view kMiddlePageHint = "Press PG UP or PG DN to scroll through menu screens.";
constexpr std::string_view kActionHint =
    "Press S to select categories, or ESC to exit the program.";

int slot_row(int slot) {
  return kFirstSlotRow + slot % kSlotsPerColumn;
}
int slot_marker_column(int slot) {
  return slot / kSlotsPerColumn * 40 + 2;
}
int slot_name_column(int slot) {
  return slot_marker_column(slot) + 3;
}

void write_at(Screen& screen, int column, int row, std::string_view text) {
  screen.move_to(column, row);
  screen.write(text);
}

std::string formatted(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The records of the current selection, by index, in ascending order.
std::vector<int> matching_records(const Session& session) {
  std::vector<int> matched;
  for (int i = 0; i < session.table.count(); ++i) {
    if (matches(session.table.records[i], session.criteria)) matched.push_back(i);
  }
  return matched;
}

// The menu of one call: the matches and the page and slot being shown.
class Menu {
 public:
  Menu(Session& session, std::vector<int> matched)
      : session_(session), console_(session.console), matched_(std::move(matched)) {}

  MenuResult run();

 private:
  int match_count() const { return static_cast<int>(matched_.size()); }
  int last_page() const { return (match_count() - 1) / kSlotsPerPage; }
  void draw_background();
  int draw_page();  // returns k, the number of names written
  MenuResult run_empty_selection();
  // Applies one key; true when the page must be redrawn.
  bool apply_key(std::uint8_t key, int entries);

  Session& session_;
  PcConsole& console_;
  std::vector<int> matched_;
};

void Menu::draw_background() {
  Screen& screen = console_.screen();
  screen.set_attribute(kWhiteOnBlack);
  screen.clear();
  show_text_screen(session_, "M1");
  write_at(screen, 50, 3, formatted("Total number of BBS's:  %i", session_.table.count() - 1));
  write_at(screen, 56, 4, formatted("Number selected:  %i", match_count() - 1));
  screen.set_foreground(kYellow);
}

int Menu::draw_page() {
  Screen& screen = console_.screen();
  MenuPosition& position = session_.menu;
  // A new selection can leave fewer pages than before: show its last page.
  if (position.page > last_page()) position.page = static_cast<std::int16_t>(last_page());
  const int first = position.page * kSlotsPerPage;
  const int entries = std::min(kSlotsPerPage, match_count() - first);
  for (int slot = 0; slot < entries; ++slot) {
    write_at(screen, slot_name_column(slot), slot_row(slot),
             session_.table.records[matched_[first + slot]].name);
  }
  screen.set_foreground(kLightCyan);
  centre_line(console_, 22, kMoveHint);
  if (last_page() > 0) {
    const std::string_view hint = position.page == 0             ? kFirstPageHint
                                  : position.page == last_page() ? kLastPageHint
                                                                 : kMiddlePageHint;
    centre_line(console_, 23, hint);
  }
  centre_line(console_, 24, kActionHint);
  if (position.slot >= entries) position.slot = static_cast<std::int16_t>(entries - 1);
  draw_menu_marker(session_, position.slot, /*first=*/true);
  return entries;
}

MenuResult Menu::run_empty_selection() {
  centre_line(console_, 6, "Selection criteria too strict.");
  centre_line(console_, 7, "No BBS's selected.");
  centre_line(console_, 8, kActionHint);
  // Bytes are taken as they come: an extended key's scan code counts on its own.
  for (;;) {
    const auto key = static_cast<std::uint8_t>(std::tolower(console_.read_keyboard_byte()));
    if (key == kCtrlC || key == kEsc || key == 's') return MenuResult{"", key};
  }
}

bool Menu::apply_key(std::uint8_t key, int entries) {
  MenuPosition& position = session_.menu;
  auto& slot = position.slot;
  auto& page = position.page;
  switch (key) {
    case '8':
      slot = static_cast<std::int16_t>(slot == 0 ? entries - 1 : slot - 1);
      return false;
    case '2':
      slot = static_cast<std::int16_t>(slot >= entries - 1 ? 0 : slot + 1);
      return false;
    case '4':
    case '6':
      if (slot >= kSlotsPerColumn) {
        slot -= kSlotsPerColumn;
      } else if (slot + kSlotsPerColumn < entries) {
        slot += kSlotsPerColumn;
      }
      return false;
    case '7':
      slot = 0;
      if (page == 0) return false;
      page = 0;
      return true;
    case '1':
      if (page < last_page()) {
        slot = kSlotsPerPage - 1;
        page = static_cast<std::int16_t>(last_page());
        return true;
      }
      slot = static_cast<std::int16_t>(entries - 1);
      return false;
    case '9':
      if (page == 0) return false;
      --page;
      return true;
    case '3':
      if (page >= last_page()) return false;
      ++page;
      return true;
    default:
      return false;
  }
}

MenuResult Menu::run() {
  for (;;) {
    draw_background();
    if (match_count() < 1) return run_empty_selection();
    const int entries = draw_page();
    for (bool redraw = false; !redraw;) {
      const std::uint8_t key = read_key(console_);
      if (key == kCtrlC || key == kEsc || key == 's' || key == 'S') return MenuResult{"", key};
      if (key == kEnter || key == kSpace) {
        const int index = session_.menu.page * kSlotsPerPage + session_.menu.slot;
        return MenuResult{detail_file_name(matched_[index]), 0};
      }
      redraw = apply_key(key, entries);
      if (!redraw) draw_menu_marker(session_, session_.menu.slot, /*first=*/false);
    }
  }
}

void show_detail(Session& session, const std::string& file_name) {
  Screen& screen = session.console.screen();
  screen.set_attribute(kLightGreyOnBlack);
  screen.clear();
  session.console.write_output("\n");
  show_text_screen(session, file_name);
  screen.set_foreground(kWhite);
  centre_line(session.console, 25, "Press any key to return to menu.");
  wait_key(session.console);
}

void show_intro(Session& session) {
  Screen& screen = session.console.screen();
  screen.clear();
  show_text_screen(session, "intro");
  screen.set_foreground(kWhite);
  centre_line(session.console, 25, "Press any key to continue.");
  wait_key(session.console);
}

// Ends the run when `init` cannot be read: the message goes to standard error.
[[noreturn]] void end_without_directory(Session& session) {
  Screen& screen = session.console.screen();
  screen.set_attribute(kLightGreyOnBlack);
  screen.clear();
  session.console.write_error("\nError opening file \"init\"\n\n");
  throw ProgramEnd{0};
}

[[noreturn]] void run_main_loop(Session& session) {
  session.criteria = Criteria{};
  show_intro(session);
  std::optional<DirectoryTable> table = load_directory(session.files);
  if (!table) end_without_directory(session);
  session.table = std::move(*table);
  for (;;) {
    const MenuResult result = run_menu(session);
    if (!result.detail_file.empty()) {
      show_detail(session, result.detail_file);
      continue;
    }
    const auto action = static_cast<std::uint8_t>(std::tolower(result.action));
    if (action == kCtrlC || action == kEsc) farewell(session);
    if (action == 's') run_selection(session);
  }
}

}  // namespace

std::string detail_file_name(int record_index) {
  return formatted("file%04i", record_index);
}

MenuResult run_menu(Session& session) {
  return Menu(session, matching_records(session)).run();
}

void draw_menu_marker(Session& session, int slot, bool first) {
  Screen& screen = session.console.screen();
  screen.set_foreground(kLightGreen);
  if (!first)
    write_at(screen, slot_marker_column(session.menu.drawn_slot), slot_row(session.menu.drawn_slot),
             "   ");
  write_at(screen, slot_marker_column(slot), slot_row(slot), "-->");
  park_cursor(session.console);
  session.menu.drawn_slot = static_cast<std::int16_t>(slot);
}

void farewell(Session& session) {
  session.console.screen().clear();
  show_text_screen(session, "M2");
  throw ProgramEnd{0};
}

int run_browser(Session& session) {
  try {
    try {
      run_main_loop(session);
    } catch (const BreakRequest&) {
      farewell(session);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return 0;  // not reached: the main loop ends only by throwing
}

}  // namespace bbsdir
