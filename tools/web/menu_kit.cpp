#include "tools/web/menu_kit.h"

#include "browser/menu.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "headless/headless_frontend.h"

namespace bbsdir {

namespace {

struct StandIn {
  int boards = 0;   // records in the table
  int matched = 0;  // how many of them the choice selects (the first ones)
  int page = 0;     // where the menu stands
  int slot = 0;
  std::string name;  // every record's name
};

// The menu as the browser draws it for the stand-in table, at its first key
// wait. The choice is page 1's bit 0, which only the first `matched` records
// carry.
Frame stand_in_menu(const std::filesystem::path& folder, const StandIn& stand_in) {
  HeadlessFrontend frontend{{}};
  PcConsole console(frontend);
  Session session(console, DataDirectory(folder));
  session.table.records.resize(static_cast<std::size_t>(stand_in.boards));
  for (int i = 0; i < stand_in.boards; ++i) {
    session.table.records[i].name = stand_in.name;
    session.table.records[i].page1_bits = i < stand_in.matched ? 1 : 0;
  }
  session.criteria.wanted[1] = 1;
  session.menu.page = static_cast<std::int16_t>(stand_in.page);
  session.menu.slot = static_cast<std::int16_t>(stand_in.slot);
  run_menu(session);  // the key script is empty: the menu ends at its first key wait
  return frontend.waits().empty() ? frontend.last() : frontend.waits().front();
}

ScreenRow row_of(const Frame& frame, int row) {
  ScreenRow cells;
  for (int column = 1; column <= kColumns; ++column)
    cells[column - 1] = frame.at(column, row);
  return cells;
}

bool is_digit(std::uint8_t glyph) {
  return glyph >= '0' && glyph <= '9';
}

// Splits row 4 from column 56 into the label and the number written after
// it; `selected` is the count the frame was drawn for.
void read_count(const Frame& frame, int selected, MenuKit& kit) {
  int column = kSelectedCountColumn;
  auto glyph = [&](int c) { return c <= kColumns ? frame.at(c, kSelectedCountRow).glyph : ' '; };
  while (column <= kColumns && !is_digit(glyph(column)) &&
         !(glyph(column) == '-' && is_digit(glyph(column + 1))))
    kit.count_label.push_back(frame.at(column++, kSelectedCountRow));
  if (column > kColumns) {
    kit.count_label.clear();
    return;
  }
  kit.count_attribute = frame.at(column, kSelectedCountRow).attribute;
  const bool negative = glyph(column) == '-';
  if (negative) ++column;
  int number = 0;
  for (; column <= kColumns && is_digit(glyph(column)); ++column)
    number = number * 10 + (glyph(column) - '0');
  kit.count_offset = (negative ? -number : number) - selected;
}

}  // namespace

Frame empty_selection_screen(const std::filesystem::path& data_folder, int boards) {
  return stand_in_menu(data_folder, {boards, 0, 0, 0, ""});
}

MenuKit make_menu_kit(const std::filesystem::path& folder, int boards) {
  MenuKit kit;
  kit.empty_selection = empty_selection_screen(folder, boards);
  if (boards < 1) return kit;
  // One board, the marker on it; then two with the marker on the second,
  // which leaves the first slot's marker cells as the background shows them.
  kit.base = stand_in_menu(folder, {boards, 1, 0, 0, ""});
  const Frame second = stand_in_menu(folder, {boards, std::min(2, boards), 0, 1, ""});
  for (int i = 0; i < 3; ++i) {
    const int column = slot_marker_column(0) + i;
    kit.marker[i] = kit.base.at(column, slot_row(0));
    if (boards >= 2) kit.base.at(column, slot_row(0)) = second.at(column, slot_row(0));
  }
  kit.park_attribute = kit.base.at(1, 1).attribute;
  const Frame named = stand_in_menu(folder, {boards, 1, 0, 0, "\xDB"});
  kit.name_attribute = named.at(slot_name_column(0), slot_row(0)).attribute;
  read_count(kit.base, 1, kit);

  const int last_page = (boards - 1) / 24;
  if (last_page >= 1) {
    kit.first_page_hint = row_of(stand_in_menu(folder, {boards, boards, 0, 0, ""}), 23);
    kit.last_page_hint = row_of(stand_in_menu(folder, {boards, boards, last_page, 0, ""}), 23);
  }
  if (last_page >= 2)
    kit.middle_page_hint = row_of(stand_in_menu(folder, {boards, boards, 1, 0, ""}), 23);
  return kit;
}

}  // namespace bbsdir
