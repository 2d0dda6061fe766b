#include "browser/menu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "browser/board_find.h"
#include "browser/find_line.h"
#include "browser/keyboard.h"
#include "browser/screen_helpers.h"
#include "browser/text_screen.h"
#include "console/attribute.h"
#include "formats/data_names.h"
#include "formats/screen_places.h"

namespace bbsdir {

namespace {

constexpr std::string_view kMoveHint = "Use the arrow keys to move the cursor.";
constexpr std::string_view kFirstPageHint = "First page - Press PG DN for next screen.";
constexpr std::string_view kLastPageHint = "Last page - Press PG UP for previous screen.";
constexpr std::string_view kMiddlePageHint = "Press PG UP or PG DN to scroll through menu screens.";

constexpr std::uint8_t kFindKey = '/';
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDeleteScanCode = 0x53;
// No name is longer, so a longer text could never be found.
constexpr std::size_t kFindTextLimit = kNameFieldSize - 1;

// A key on the find line: an extended key as its keypad digit or scan code,
// with `extended` set, except Delete, which erases as Backspace does.
struct FindKey {
  KeyboardByte read;
  bool extended = false;
};

FindKey read_find_key(PcConsole& console) {
  KeyboardByte read = console.read_keyboard_byte();
  if (!read.is_key() || read.byte != 0) return {read};
  read = console.read_keyboard_byte();
  if (!read.is_key()) return {read};
  if (read.byte == kDeleteScanCode) return {KeyboardByte{KeyboardByte::Kind::kKey, kBackspace}};
  read.byte = normalise_extended_key(read.byte);
  return {read, true};
}

// Backspace or a typed character; false when the key changes nothing (a
// control byte, or a character past the longest name).
bool edit_find_text(std::string& text, std::uint8_t key) {
  if (key == kBackspace) {
    if (text.empty()) return false;
    text.pop_back();
    return true;
  }
  if (key < kSpace || text.size() >= kFindTextLimit) return false;
  text.push_back(static_cast<char>(key));
  return true;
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
  int entries_on_page() const {
    return std::min(kSlotsPerPage, match_count() - session_.menu.page * kSlotsPerPage);
  }
  // The position in matched_ of the board under the marker.
  int marker_position() const { return session_.menu.page * kSlotsPerPage + session_.menu.slot; }
  void draw_background();
  int draw_page();  // returns k, the number of names written
  MenuChoice run_empty_selection();
  // The choice a key makes, if it ends the menu.
  std::optional<MenuChoice> choice_of(std::uint8_t key) const;
  // Applies one key; true when the page must be redrawn.
  bool apply_key(std::uint8_t key, int entries);
  // Runs the find line until it closes. Returns what closed it when the menu
  // must act on that too: an extended key, Ctrl-C, a break or the end of input.
  std::optional<KeyboardByte> run_find();
  // Enter on the find line: a typed text is kept for "/" and Enter; on an
  // empty line the marker goes to the next board holding the kept text.
  void keep_found(const std::string& text, FindLine& line);
  // The find line's text changed: the marker goes to the first board from
  // `origin` on that holds it, or back to `origin` when the text is empty.
  // False when no board holds it; the marker then stays.
  bool find_from(int origin, const std::string& text, FindLine& line);
  // Puts the marker on the board at `position` of matched_, turning the page
  // if need be; a new page covers row 25 again for the find line.
  void move_marker_to(int position, FindLine& line);
  void close_find(const FindLine& line);

  Session& session_;
  PcConsole& console_;
  std::vector<int> matched_;
};

void Menu::draw_background() {
  Screen& screen = console_.screen();
  screen.set_attribute(kWhiteOnBlack);
  screen.clear();
  show_text_screen(session_, kMenuScreenName);
  write_at(screen, kTotalCountColumn, kTotalCountRow,
           formatted("Total number of BBS's:  %i", session_.table.count()));
  write_at(screen, kSelectedCountColumn, kSelectedCountRow,
           formatted("Number selected:  %i", match_count()));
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
  centre_line(console_.screen(), 24, kMenuActionHint);
  if (position.slot >= entries) position.slot = static_cast<std::int16_t>(entries - 1);
  draw_menu_marker(session_, position.slot, /*first=*/true);
  return entries;
}

MenuChoice Menu::run_empty_selection() {
  for (std::size_t line = 0; line < kEmptySelectionLines.size(); ++line)
    centre_line(console_.screen(), kEmptySelectionFirstRow + static_cast<int>(line),
                kEmptySelectionLines[line]);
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

std::optional<KeyboardByte> Menu::run_find() {
  const int origin = marker_position();
  FindLine line;
  line.cover(console_.screen());
  std::string text;
  bool found = true;
  for (;;) {
    line.draw(console_.screen(), text, found);
    const FindKey key = read_find_key(console_);
    if (key.extended || !key.read.is_key() || key.read.byte == kCtrlC) {
      close_find(line);
      return key.read;
    }
    if (key.read.byte == kEsc || key.read.byte == kEnter) {
      if (key.read.byte == kEsc) {
        move_marker_to(origin, line);
      } else {
        keep_found(text, line);
      }
      close_find(line);
      return std::nullopt;
    }
    if (edit_find_text(text, key.read.byte)) found = find_from(origin, text, line);
  }
}

void Menu::keep_found(const std::string& text, FindLine& line) {
  if (!text.empty()) {
    session_.find_text = text;
    return;
  }
  if (session_.find_text.empty()) return;
  const auto next = find_board(session_.table, matched_, marker_position() + 1, session_.find_text);
  if (next) {
    move_marker_to(*next, line);
  } else {
    console_.screen().ring_bell();
  }
}

bool Menu::find_from(int origin, const std::string& text, FindLine& line) {
  const auto position = text.empty() ? origin : find_board(session_.table, matched_, origin, text);
  if (!position) return false;
  move_marker_to(*position, line);
  return true;
}

void Menu::move_marker_to(int position, FindLine& line) {
  MenuPosition& menu = session_.menu;
  const int page = position / kSlotsPerPage;
  menu.slot = static_cast<std::int16_t>(position % kSlotsPerPage);
  if (page == menu.page) {
    draw_menu_marker(session_, menu.slot, /*first=*/false);
    return;
  }
  menu.page = static_cast<std::int16_t>(page);
  draw_background();
  draw_page();
  line.cover(console_.screen());
}

void Menu::close_find(const FindLine& line) {
  line.uncover(console_.screen());
  // Parks the cursor and leaves the colours as after any marker move.
  draw_menu_marker(session_, session_.menu.slot, /*first=*/false);
}

MenuChoice Menu::run() {
  for (;;) {
    draw_background();
    if (match_count() < 1) return run_empty_selection();
    draw_page();
    for (bool redraw = false; !redraw;) {
      KeyboardByte read = read_key(console_);
      if (read.is_key() && read.byte == kFindKey) {
        const auto passed_on = run_find();
        if (!passed_on) continue;
        read = *passed_on;
      }
      const int entries = entries_on_page();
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
  write_at(screen, slot_marker_column(slot), slot_row(slot), kMarker);
  park_cursor(screen);
  session.menu.drawn_slot = static_cast<std::int16_t>(slot);
}

}  // namespace bbsdir
