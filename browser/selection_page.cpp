/*
 * Draws one category selection page: it clears the screen, shows the selection backdrop, then
 * reads the page's data file item by item, writing free text and options and storing each on-grid
 * option's value in the grid. option_selected tests that grid against criteria.wanted for the
 * page, so the grid must be filled by draw_selection_page before markers are tested. A missing
 * page file shows the missing-file screen and waits for a key.
 */
#include "browser/selection_page.h"

#include <string>
#include <string_view>

#include "browser/keyboard.h"
#include "browser/screen_helpers.h"
#include "browser/text_screen.h"
#include "console/attribute.h"
#include "formats/data_names.h"
#include "formats/screen_places.h"
#include "formats/string_file.h"

namespace bbsdir {

namespace {

constexpr int kPageFooterRow = 23;
constexpr int kKeyFooterRow = 24;
constexpr int kMissingPageRow = 10;
constexpr std::string_view kMissingPageText = "Press any key to return to main menu.";

// Every footer is the same width, so centring puts each at column 6 whatever
// the page.
constexpr std::size_t kFooterWidth = 70;
constexpr std::string_view kPageFooters[kSelectionPages] = {
    "PG DN - Next Page                                                     ",
    "PG UP - Previous Page                        PG DN - Next Page        ",
    "PG UP - Previous Page                                                 ",
};
constexpr std::string_view kKeyFooter =
    "SPACE - Toggle Selection    RETURN - Exit    ESC - Select All and Exit";
static_assert(kPageFooters[0].size() == kFooterWidth && kPageFooters[1].size() == kFooterWidth &&
              kPageFooters[2].size() == kFooterWidth && kKeyFooter.size() == kFooterWidth);

bool on_grid(int column, int row) {
  return column >= 0 && column <= 1 && row >= 1 && row <= kPageRows;
}

void draw_free_text(Screen& screen, const PageItem& item) {
  write_at(screen, item.text_column(), item.text_row(), item.third);
}

// An option on a row off the grid has no cell to hold its value; its label is
// still written, wherever the console leaves the cursor.
void draw_option(Session& session, int page, const PageItem& item, OptionGrid& grid) {
  Screen& screen = session.console.screen();
  const int column = item.option_column();
  const int row = item.option_row();
  // Storing the value before the test below lets option_selected see this option's bits.
  if (on_grid(column, row)) grid.at(column, row) = item.option_value();

  screen.set_foreground(kYellow);
  write_at(screen, option_label_column(column), row, item.third);
  if (option_selected(session, column, row, page, grid)) {
    screen.set_foreground(kLightRed);
    write_at(screen, option_marker_column(column), row, kMarker);
  }
  screen.set_foreground(kLightCyan);
}

// Items are drawn as they complete; one the file cuts short is not drawn.
void draw_page_items(Session& session, DataFile& file, int page, OptionGrid& grid) {
  PageItemParser parser;
  for_each_text(file, kPageStringBuffer, [&](std::string& text) {
    const std::optional<PageItem> item = parser.feed(std::move(text));
    if (!item) return;
    if (item->kind == PageItemKind::kText) draw_free_text(session.console.screen(), *item);
    if (item->kind == PageItemKind::kOption) draw_option(session, page, *item, grid);
  });
}

PageDrawing report_missing_page(PcConsole& console) {
  show_missing_file_screen(console.screen());
  centre_line(console.screen(), kMissingPageRow, kMissingPageText);
  // The page counts as not drawn even when a key arrives, so the caller leaves the screen; a break
  // or end of input rides along as the interrupt.
  return PageDrawing{false, wait_key(console)};
}

}  // namespace

bool option_selected(const Session& session, int column, int row, int page,
                     const OptionGrid& grid) {
  // Pages outside 0 to kSelectionPages - 1 and cells off the two-column grid count as unselected,
  // which keeps wanted[page] and grid.at within their ranges.
  if (page < 0 || page >= kSelectionPages || !on_grid(column, row)) return false;
  // An option is on when any of its bits is set in the page's wanted mask; e.g. value 0x4 with
  // wanted 0x6 is selected.
  return (grid.at(column, row) & session.criteria.wanted[page]) != 0;
}

PageDrawing draw_selection_page(Session& session, int page, OptionGrid& grid) {
  PcConsole& console = session.console;
  Screen& screen = console.screen();
  screen.set_attribute(kWhiteOnBlack);
  screen.clear();
  // Emptied first so that cells from the previous page hold no stale options.
  grid = OptionGrid{};
  show_text_screen(session, kSelectionScreenName);
  screen.set_foreground(kLightCyan);

  std::optional<DataFile> file = session.files.open(page_file_name(page));
  if (!file) return report_missing_page(console);
  draw_page_items(session, *file, page, grid);
  file.reset();

  // The range check guards kPageFooters; a page outside it gets only the key footer.
  if (page >= 0 && page < kSelectionPages) centre_line(screen, kPageFooterRow, kPageFooters[page]);
  centre_line(screen, kKeyFooterRow, kKeyFooter);
  return PageDrawing{};
}

}  // namespace bbsdir
