#include "browser/selection.h"

#include <algorithm>
#include <optional>
#include <string>

#include "browser/console.h"
#include "browser/textfiles.h"

namespace bbsdir {

namespace {

constexpr int kGridRows = 25;
constexpr int kLastSection = 2;  // section 1 fills the left column, section 2 the right
constexpr std::string_view kSectionMarker = "--options--";

constexpr int kColumnWidth = 40;
constexpr int kLabelOffset = 5;
constexpr int kMarkerOffset = 2;
constexpr std::string_view kMarker = "-->";
constexpr std::string_view kNoMarker = "   ";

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

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// White space as the C library's isspace sees it in the "C" locale.
bool is_c_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool on_grid(int column, int row) {
  return column >= 0 && column <= 1 && row >= 1 && row <= kGridRows;
}

int label_column(int column) {
  return column * kColumnWidth + kLabelOffset;
}
int marker_column(int column) {
  return column * kColumnWidth + kMarkerOffset;
}

std::string page_file_name(int page) {
  return "select." + std::to_string(page);
}

// Only the start counts, so "--options-- left" marks a section too.
bool is_section_marker(std::string_view text) {
  return text.starts_with(kSectionMarker);
}

// The next string of the page, unscrambled; false when the file ends before
// the string does.
bool read_page_string(DataFile& file, std::string& text) {
  if (read_scrambled_string(text, kPageStringBuffer, file) != kStringRead) return false;
  unscramble(text);
  return true;
}

struct PageItem {
  std::string first;
  std::string second;
  std::string third;
};

void draw_free_text(PcConsole& console, const PageItem& item) {
  Screen& screen = console.screen();
  screen.move_to(parse_place_number(item.first), parse_place_number(item.second));
  screen.write(item.third);
}

// An option on a row off the grid has no cell to hold its value; its label is
// still written, wherever the console leaves the cursor.
void draw_option(Session& session, int page, int column, const PageItem& item, OptionGrid& grid) {
  Screen& screen = session.console.screen();
  const int row = parse_place_number(item.first);
  if (on_grid(column, row)) grid.at(column, row) = parse_option_value(item.second);

  screen.set_foreground(kYellow);
  screen.move_to(label_column(column), row);
  screen.write(item.third);
  if (option_selected(session, column, row, page, grid)) {
    screen.set_foreground(kLightRed);
    screen.move_to(marker_column(column), row);
    screen.write(kMarker);
  }
  screen.set_foreground(kLightCyan);
}

// Reads items until the file ends. An item the file cuts short is dropped
// whole, even the strings of it that were read: its place or value may be the
// part that is missing.
void draw_page_items(Session& session, DataFile& file, int page, OptionGrid& grid) {
  int section = 0;
  PageItem item;
  while (read_page_string(file, item.first)) {
    if (is_section_marker(item.first)) {
      section = std::min(section + 1, kLastSection);
      continue;
    }
    if (!read_page_string(file, item.second) || !read_page_string(file, item.third)) return;
    if (section == 0) {
      draw_free_text(session.console, item);
    } else {
      draw_option(session, page, section - 1, item, grid);
    }
  }
}

int report_missing_page(PcConsole& console) {
  show_missing_file_screen(console);
  centre_line(console, kMissingPageRow, kMissingPageText);
  wait_key(console);
  return -1;
}

// Where the marker stands. The marker shows only on a cell holding an option;
// on a page without options the place holds none and nothing is drawn.
struct MarkerPlace {
  int page = 0;
  int row = 1;
  int column = 0;
};

enum class Step { kUp = -1, kDown = 1 };

int next_row(int row, Step step) {
  const int moved = row + static_cast<int>(step);
  if (moved < 1) return kGridRows;
  if (moved > kGridRows) return 1;
  return moved;
}

// The first row holding an option when stepping from `row`, wrapping round;
// `row` itself comes last, after a full turn.
std::optional<int> find_option_row(const OptionGrid& grid, int column, int row, Step step) {
  for (int i = 0; i < kGridRows; ++i) {
    row = next_row(row, step);
    if (grid.at(column, row) != 0) return row;
  }
  return std::nullopt;
}

class SelectionScreen {
 public:
  explicit SelectionScreen(Session& session)
      : session_(session), screen_(session.console.screen()) {}

  void run();

 private:
  enum class Outcome { kStay, kLeave };

  Outcome handle_key(std::uint8_t key);
  Outcome turn_page(int delta, Step step);
  void place_at_start();
  void jump(int row, int column, Step step);
  void step_marker(Step step);
  void switch_column();
  void toggle();
  void update_marker();
  void draw_marker_at(const MarkerPlace& place, std::uint8_t colour, std::string_view text);
  std::uint32_t value_at(const MarkerPlace& place) const {
    return grid_.at(place.column, place.row);
  }
  bool selected_at(const MarkerPlace& place) const {
    return option_selected(session_, place.column, place.row, place.page, grid_);
  }

  Session& session_;
  Screen& screen_;
  OptionGrid grid_;
  MarkerPlace current_;
  MarkerPlace previous_;
};

void SelectionScreen::run() {
  if (draw_selection_page(session_, current_.page, grid_) != 0) return;
  place_at_start();
  previous_ = current_;
  update_marker();
  while (handle_key(read_key(session_.console)) == Outcome::kStay)
    update_marker();
}

SelectionScreen::Outcome SelectionScreen::handle_key(std::uint8_t key) {
  switch (key) {
    case kEnter:
      return Outcome::kLeave;
    case kCtrlC:
    case kEsc:
    case 'q':  // Alt-F10 arrives as its scan code 0x71, which is 'q'
      session_.criteria.wanted = {};
      return Outcome::kLeave;
    case kSpace:
      toggle();
      break;
    case '8':
      step_marker(Step::kUp);
      break;
    case '2':
      step_marker(Step::kDown);
      break;
    case '4':
    case '6':
      switch_column();
      break;
    case '3':
      return turn_page(+1, Step::kDown);
    case '9':
      return turn_page(-1, Step::kUp);
    case '7':
      jump(kGridRows, 1, Step::kUp);
      break;
    case '1':
      jump(1, 0, Step::kDown);
      break;
    default:
      break;
  }
  return Outcome::kStay;
}

// The top-most option of the left column, else of the right one. With no
// option on the page the place stays on row 1 and no marker shows.
void SelectionScreen::place_at_start() {
  current_.row = 1;
  current_.column = 0;
  for (int column : {0, 1}) {
    for (int row = 1; row <= kGridRows; ++row) {
      if (grid_.at(column, row) != 0) {
        current_.row = row;
        current_.column = column;
        return;
      }
    }
  }
}

// Searches the marker's column first; when that column is empty the other one
// is searched the same way, so the marker never lands on an empty cell.
void SelectionScreen::step_marker(Step step) {
  for (int column : {current_.column, 1 - current_.column}) {
    if (const auto row = find_option_row(grid_, column, current_.row, step)) {
      current_.row = *row;
      current_.column = column;
      return;
    }
  }
}

void SelectionScreen::jump(int row, int column, Step step) {
  current_.row = row;
  current_.column = column;
  if (value_at(current_) == 0) step_marker(step);
}

void SelectionScreen::switch_column() {
  const int other = 1 - current_.column;
  if (grid_.at(other, current_.row) != 0) current_.column = other;
}

// The marker keeps its row and column on the new page when an option is there.
SelectionScreen::Outcome SelectionScreen::turn_page(int delta, Step step) {
  const int page = current_.page + delta;
  if (page >= 0 && page < kSelectionPages) {
    current_.page = page;
    if (draw_selection_page(session_, page, grid_) != 0) return Outcome::kLeave;
  }
  if (value_at(current_) == 0) step_marker(step);
  return Outcome::kStay;
}

void SelectionScreen::toggle() {
  session_.criteria.wanted[current_.page] ^= value_at(current_);
}

// After a page change the old marker went with the old page, so only a marker
// left on this page is repainted, in the colour of the page's own arrows.
void SelectionScreen::update_marker() {
  const bool moved = current_.row != previous_.row || current_.column != previous_.column;
  if (moved && current_.page == previous_.page && value_at(previous_) != 0) {
    draw_marker_at(previous_, kLightRed, selected_at(previous_) ? kMarker : kNoMarker);
  }
  previous_ = current_;
  if (value_at(current_) != 0) {
    draw_marker_at(current_, selected_at(current_) ? kWhite : kLightGreen, kMarker);
  }
  park_cursor(session_.console);
}

void SelectionScreen::draw_marker_at(const MarkerPlace& place, std::uint8_t colour,
                                     std::string_view text) {
  screen_.set_foreground(colour);
  screen_.move_to(marker_column(place.column), place.row);
  screen_.write(text);
}

}  // namespace

std::uint32_t parse_option_value(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) break;
    value = value * 10u + static_cast<std::uint32_t>(c - '0');  // wraps modulo 2^32
  }
  return value;
}

std::int16_t parse_place_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_c_space(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint16_t value = 0;  // 16-bit arithmetic, as the DOS library's int
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  }
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

bool option_selected(const Session& session, int column, int row, int page,
                     const OptionGrid& grid) {
  if (page < 0 || page >= kSelectionPages || !on_grid(column, row)) return false;
  return (grid.at(column, row) & session.criteria.wanted[page]) != 0;
}

int draw_selection_page(Session& session, int page, OptionGrid& grid) {
  PcConsole& console = session.console;
  Screen& screen = console.screen();
  screen.set_attribute(kWhiteOnBlack);
  screen.clear();
  grid = OptionGrid{};
  show_text_screen(session, "M3");
  screen.set_foreground(kLightCyan);

  std::optional<DataFile> file = session.files.open(page_file_name(page));
  if (!file) return report_missing_page(console);
  draw_page_items(session, *file, page, grid);
  file.reset();

  if (page >= 0 && page < kSelectionPages) centre_line(console, kPageFooterRow, kPageFooters[page]);
  centre_line(console, kKeyFooterRow, kKeyFooter);
  return 0;
}

void run_selection(Session& session) {
  SelectionScreen(session).run();
}

}  // namespace bbsdir
