#include "browser/selection.h"

#include <optional>
#include <string_view>

#include "browser/keyboard.h"
#include "browser/screen_helpers.h"
#include "browser/selection_page.h"
#include "console/attribute.h"
#include "formats/data_names.h"
#include "formats/screen_places.h"

namespace bbsdir {

namespace {

constexpr std::string_view kNoMarker = "   ";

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
  if (moved < 1) return kPageRows;
  if (moved > kPageRows) return 1;
  return moved;
}

// The first row holding an option when stepping from `row`, wrapping round;
// `row` itself comes last, after a full turn.
std::optional<int> find_option_row(const OptionGrid& grid, int column, int row, Step step) {
  for (int i = 0; i < kPageRows; ++i) {
    row = next_row(row, step);
    if (grid.at(column, row) != 0) return row;
  }
  return std::nullopt;
}

class SelectionScreen {
 public:
  explicit SelectionScreen(Session& session)
      : session_(session), screen_(session.console.screen()) {}

  std::optional<Interrupt> run();

 private:
  enum class Outcome { kStay, kLeave };

  Outcome handle_key(std::uint8_t key);
  // Set when a key wait brought a break or the end of input instead of a key.
  std::optional<Interrupt> interrupt_;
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

std::optional<Interrupt> SelectionScreen::run() {
  const PageDrawing first = draw_selection_page(session_, current_.page, grid_);
  if (!first.drawn) return first.interrupt;
  place_at_start();
  previous_ = current_;
  update_marker();
  for (;;) {
    const KeyboardByte read = read_key(session_.console);
    if (const auto interrupt = interrupt_of(read)) return interrupt;
    if (handle_key(read.byte) == Outcome::kLeave) return interrupt_;
    update_marker();
  }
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
      jump(kPageRows, 1, Step::kUp);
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
    for (int row = 1; row <= kPageRows; ++row) {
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
    const PageDrawing drawing = draw_selection_page(session_, page, grid_);
    if (!drawing.drawn) {
      interrupt_ = drawing.interrupt;
      return Outcome::kLeave;
    }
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
  park_cursor(screen_);
}

void SelectionScreen::draw_marker_at(const MarkerPlace& place, std::uint8_t colour,
                                     std::string_view text) {
  screen_.set_foreground(colour);
  write_at(screen_, option_marker_column(place.column), place.row, text);
}

}  // namespace

std::optional<Interrupt> run_selection(Session& session) {
  return SelectionScreen(session).run();
}

}  // namespace bbsdir
