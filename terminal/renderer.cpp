#include "terminal/renderer.h"

#include <array>
#include <optional>
#include <string_view>

#include "console/cp437.h"
#include "terminal/cursor_motion.h"

namespace bbsdir {

namespace {

// Terminals that know synchronized output show the update at once, not the
// cursor hopping through it; others ignore the mode.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
// Default colours for the clear, so a terminal larger than the screen keeps
// its own background outside it.
constexpr std::string_view kClearTerminal = "\x1b[0m\x1b[H\x1b[2J";

void append_glyph(std::string& out, std::uint8_t glyph) {
  if (is_blank_glyph(glyph)) {
    out.push_back(' ');
  } else {
    append_utf8(out, cp437_to_unicode(glyph));
  }
}

class FrameDrawer {
 public:
  FrameDrawer(const Frame* previous, const Frame& next, Pen& pen) : next_(next), pen_(pen) {
    if (previous == nullptr) {
      out_ += kClearTerminal;
      full_ = true;
      pen_.known = false;
      cursor_ = {1, 1};
      return;
    }
    for (std::size_t i = 0; i < shown_.size(); ++i)
      shown_[i] = previous->cells[i];
    cursor_ = {previous->cursor_column, previous->cursor_row};
  }

  std::string draw() {
    bool changed = full_;
    for (int row = 1; row <= kRows; ++row) {
      int column = 1;
      while (column <= kColumns) {
        if (!needs_drawing(column, row)) {
          ++column;
          continue;
        }
        changed = true;
        const int after_erase = erase_run(column, row);
        column = after_erase != 0 ? after_erase : draw_cell(column, row);
      }
    }
    const CursorPlace park{next_.cursor_column, next_.cursor_row};
    if (!changed) return cheap_move(park);  // at most a cursor move, no update bracket needed
    move_to(park);
    std::string framed(kBeginUpdate);
    framed += out_;
    framed += kEndUpdate;
    return framed;
  }

 private:
  static std::size_t index(int column, int row) { return (row - 1) * kColumns + (column - 1); }

  bool needs_drawing(int column, int row) const {
    const auto& shown = shown_[index(column, row)];
    return !shown || !looks_same(*shown, next_.at(column, row));
  }

  // Writes the cell and returns the column after it.
  int draw_cell(int column, int row) {
    const Cell& cell = next_.at(column, row);
    move_to({column, row});
    change_pen(out_, pen_, cell);
    append_glyph(out_, cell.glyph);
    shown_[index(column, row)] = cell;
    cursor_.column = column == kColumns ? 0 : column + 1;
    return column + 1;
  }

  // Blanks a run of same-background blanks starting at `column` with one
  // erase (ECH) when that beats writing spaces; returns the column after the
  // run, or 0 when the cell is to be drawn as usual.
  int erase_run(int column, int row) {
    const Cell& first = next_.at(column, row);
    if (!is_blank_glyph(first.glyph)) return 0;
    int last = column;
    for (int c = column + 1; c <= kColumns && looks_same(next_.at(c, row), first); ++c) {
      if (needs_drawing(c, row)) last = c;
    }
    const int length = last - column + 1;
    const std::string erase = "\x1b[" + std::to_string(length) + "X";
    if (static_cast<int>(erase.size()) >= length) return 0;

    std::array<std::optional<Cell>, kColumns> saved_row;
    for (int c = column; c <= last; ++c) {
      saved_row[c - 1] = shown_[index(c, row)];
      shown_[index(c, row)] = next_.at(c, row);
    }
    const CursorPlace target = next_target(last, row);
    const CursorPlace after_spaces{last == kColumns ? 0 : last + 1, row};
    change_pen(out_, pen_, first);  // both ways need the background set
    const std::size_t erase_cost = erase.size() + move_cost({column, row}, target);
    const std::size_t write_cost = length + move_cost(after_spaces, target);
    if (erase_cost >= write_cost) {
      for (int c = column; c <= last; ++c)
        shown_[index(c, row)] = saved_row[c - 1];
      return 0;
    }
    move_to({column, row});
    out_ += erase;
    return last + 1;
  }

  // The next cell to draw after (column, row), or the cursor's resting place.
  CursorPlace next_target(int column, int row) const {
    for (int r = row, c = column + 1; r <= kRows; ++r, c = 1) {
      for (; c <= kColumns; ++c) {
        if (needs_drawing(c, r)) return {c, r};
      }
    }
    return {next_.cursor_column, next_.cursor_row};
  }

  std::size_t move_cost(CursorPlace from, CursorPlace to) const {
    return cheapest_move(from, to, redraw_function()).size();
  }

  void move_to(CursorPlace to) {
    out_ += cheap_move(to);
    cursor_ = to;
  }

  std::string cheap_move(CursorPlace to) const {
    return cheapest_move(cursor_, to, redraw_function());
  }

  RedrawCells redraw_function() const {
    return [this](int row, int from, int to) { return redraw(row, from, to); };
  }

  // Columns that already show their cell and that the pen draws unchanged.
  std::optional<std::string> redraw(int row, int from, int to) const {
    std::string text;
    for (int c = from; c < to; ++c) {
      const Cell& cell = next_.at(c, row);
      if (needs_drawing(c, row) || !pen_draws(pen_, cell)) return std::nullopt;
      append_glyph(text, cell.glyph);
    }
    return text;
  }

  const Frame& next_;
  Pen& pen_;
  std::array<std::optional<Cell>, kColumns * kRows> shown_{};
  CursorPlace cursor_;
  std::string out_;
  bool full_ = false;
};

}  // namespace

std::string render_frame(const Frame* previous, const Frame& next, Pen& pen) {
  return FrameDrawer(previous, next, pen).draw();
}

std::string render_frame(const Frame* previous, const Frame& next) {
  Pen pen;
  return render_frame(previous, next, pen);
}

std::string render_final_screen(const Frame& frame) {
  const auto visible = [](const Cell& cell) {
    return !is_blank_glyph(cell.glyph) || (cell.attribute & 0x70) != 0;
  };
  const auto last_visible_column = [&](int row) {
    int last = 0;
    for (int c = 1; c <= kColumns; ++c) {
      if (visible(frame.at(c, row))) last = c;
    }
    return last;
  };
  int last_row = 0;
  for (int row = 1; row <= kRows; ++row) {
    if (last_visible_column(row) > 0) last_row = row;
  }
  std::string out;
  Pen pen;
  for (int row = 1; row <= last_row; ++row) {
    const int last = last_visible_column(row);
    for (int c = 1; c <= last; ++c) {
      change_pen(out, pen, frame.at(c, row));
      append_glyph(out, frame.at(c, row).glyph);
    }
    if (pen.known) out += "\x1b[0m";  // so a scroll does not paint the new line
    pen.known = false;
    out += "\r\n";
  }
  return out;
}

}  // namespace bbsdir
