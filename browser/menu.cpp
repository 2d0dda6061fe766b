#include "browser/menu.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "browser/keyboard.h"
#include "browser/screen_helpers.h"
#include "browser/text_screen.h"
#include "console/attribute.h"
#include "formats/data_names.h"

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

  MenuChoice run();

 private:
  int match_count() const { return static_cast<int>(matched_.size()); }
  int last_page() const { return (match_count() - 1) / kSlotsPerPage; }
  void draw_background();
  int draw_page();  // returns k, the number of names written
  MenuChoice run_empty_selection();
  // The choice a key makes, if it ends the menu.
  std::optional<MenuChoice> choice_of(std::uint8_t key) const;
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
  show_text_screen(session_, kMenuScreenName);
  write_at(screen, 50, 3, formatted("Total number of BBS's:  %i", session_.table.count()));
  write_at(screen, 56, 4, formatted("Number selected:  %i", match_count()));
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
  centre_line(console_.screen(), 22, kMoveHint);
  if (last_page() > 0) {
    const std::string_view hint = position.page == 0             ? kFirstPageHint
                                  : position.page == last_page() ? kLastPageHint
                                                                 : kMiddlePageHint;
    centre_line(console_.screen(), 23, hint);
  }
  centre_line(console_.screen(), 24, kActionHint);
  if (position.slot >= entries) position.slot = static_cast<std::int16_t>(entries - 1);
  draw_menu_marker(session_, position.slot, /*first=*/true);
  return entries;
}

MenuChoice Menu::run_empty_selection() {
  centre_line(console_.screen(), 6, "Selection criteria too strict.");
  centre_line(console_.screen(), 7, "No BBS's selected.");
  centre_line(console_.screen(), 8, kActionHint);
  // Bytes are taken as they come: an extended key's scan code counts on its own.
  for (;;) {
    const KeyboardByte read = console_.read_keyboard_byte();
    if (const auto interrupt = interrupt_of(read)) return *interrupt;
    const auto key = static_cast<std::uint8_t>(std::tolower(read.byte));
    if (key == kCtrlC || key == kEsc) return LeaveProgram{};
    if (key == 's') return OpenSelection{};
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

std::optional<MenuChoice> Menu::choice_of(std::uint8_t key) const {
  if (key == kCtrlC || key == kEsc) return LeaveProgram{};
  if (key == 's' || key == 'S') return OpenSelection{};
  if (key == kEnter || key == kSpace) {
    // Drawing the page pulls the slot back onto its entries, and no key moves it off.
    const int index = session_.menu.page * kSlotsPerPage + session_.menu.slot;
    return ShowDetail{matched_[index]};
  }
  return std::nullopt;
}

MenuChoice Menu::run() {
  for (;;) {
    draw_background();
    if (match_count() < 1) return run_empty_selection();
    const int entries = draw_page();
    for (bool redraw = false; !redraw;) {
      const KeyboardByte read = read_key(console_);
      if (const auto interrupt = interrupt_of(read)) return *interrupt;
      if (auto choice = choice_of(read.byte)) return *choice;
      redraw = apply_key(read.byte, entries);
      if (!redraw) draw_menu_marker(session_, session_.menu.slot, /*first=*/false);
    }
  }
}

}  // namespace

MenuChoice run_menu(Session& session) {
  return Menu(session, matching_records(session)).run();
}

void draw_menu_marker(Session& session, int slot, bool first) {
  Screen& screen = session.console.screen();
  screen.set_foreground(kLightGreen);
  if (!first)
    write_at(screen, slot_marker_column(session.menu.drawn_slot), slot_row(session.menu.drawn_slot),
             "   ");
  write_at(screen, slot_marker_column(slot), slot_row(slot), "-->");
  park_cursor(screen);
  session.menu.drawn_slot = static_cast<std::int16_t>(slot);
}

}  // namespace bbsdir
