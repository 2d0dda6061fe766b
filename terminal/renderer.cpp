#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "terminal/cursor_motion.h"
#include "terminal/glyph_fallback.h"

namespace bbsdir {

namespace {

// Terminals that know synchronized output show the update at once, not the
// cursor hopping through it; others ignore the mode.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
// Default colours for the clear, so a terminal larger than the screen keeps
// its own background outside it.
constexpr std::string_view kClearTerminal = "\x1b[0m\x1b[H\x1b[2J";

// Erase to the end of the line, in the current background.
constexpr std::string_view kEraseLine = "\x1b[K";

class FrameDrawer {
 public:
  FrameDrawer(const Frame* previous, const Frame& next, Pen& pen, OutputProfile profile)
      : next_(next), pen_(pen), profile_(profile), ansi_bbs_(uses_ansi_bbs_sequences(profile)) {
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
        if (after_erase != 0) {
          column = after_erase;
        } else if (ansi_bbs_ && column == kColumns && row == kRows) {
          column = blank_last_cell();
        } else {
          column = draw_cell(column, row);
        }
      }
    }
    const CursorPlace park{next_.cursor_column, next_.cursor_row};
    if (!changed) return cheap_move(park);  // at most a cursor move, no update bracket needed
    move_to(park);
    if (ansi_bbs_) return out_;  // such clients know no synchronized output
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
    change_pen(out_, pen_, cell, profile_);
    append_glyph(out_, cell.glyph, profile_);
    shown_[index(column, row)] = cell;
    cursor_.column = column == kColumns ? 0 : column + 1;
    // ANSI-BBS clients wrap at once after the last column, as the PC did.
    if (ansi_bbs_ && column == kColumns) cursor_.row = 0;
    return column + 1;
  }

  // Clients of the ANSI-BBS set have no autowrap switch and wrap as soon as
  // the last column is written; in the last cell of the screen that scrolls
  // it (the DOS console does the same). So that cell is never written: an
  // erase to the end of the line gives it its background, and a glyph
  // there is not shown. Returns the column after it.
  int blank_last_cell() {
    const Cell& cell = next_.at(kColumns, kRows);
    move_to({kColumns, kRows});
    change_pen(out_, pen_, Cell{' ', cell.attribute}, profile_);
    out_ += kEraseLine;
    shown_[index(kColumns, kRows)] = cell;
    return kColumns + 1;
  }

  // Blanks a run of same-background blanks starting at `column` with one
  // erase (ECH) when that beats writing spaces; returns the column after the
  // run, or 0 when the cell is to be drawn as usual. ANSI-BBS clients know
  // no ECH: there only a run that reaches the end of the row is erased, by
  // an erase to the end of the line.
  int erase_run(int column, int row) {
    if (row == unerasable_row_ && column <= unerasable_until_) return 0;
    const Cell& first = next_.at(column, row);
    if (!is_blank_glyph(first.glyph)) return 0;
    int last = column;
    int run_end = column;
    for (int c = column + 1; c <= kColumns && looks_same(next_.at(c, row), first); ++c) {
      if (needs_drawing(c, row)) last = c;
      run_end = c;
    }
    if (ansi_bbs_ && run_end != kColumns) {
      // Every later cell of this run ends where it does, short of the row's
      // end, so none of them can be erased either: the run is not scanned
      // again for each of its cells.
      unerasable_row_ = row;
      unerasable_until_ = run_end;
      return 0;
    }
    if (ansi_bbs_) last = kColumns;
    const int length = last - column + 1;
    const std::string erase =
        ansi_bbs_ ? std::string(kEraseLine) : "\x1b[" + std::to_string(length) + "X";
    if (static_cast<int>(erase.size()) >= length) return 0;

    std::array<std::optional<Cell>, kColumns> saved_row;
    for (int c = column; c <= last; ++c) {
      saved_row[c - 1] = shown_[index(c, row)];
      shown_[index(c, row)] = next_.at(c, row);
    }
    const CursorPlace target = next_target(last, row);
    const CursorPlace after_spaces{last == kColumns ? 0 : last + 1, row};
    change_pen(out_, pen_, first, profile_);  // both ways need the background set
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
    return cheapest_move(from, to, redraw_function(), ansi_bbs_).size();
  }

  void move_to(CursorPlace to) {
    out_ += cheap_move(to);
    cursor_ = to;
  }

  std::string cheap_move(CursorPlace to) const {
    return cheapest_move(cursor_, to, redraw_function(), ansi_bbs_);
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
      append_glyph(text, cell.glyph, profile_);
    }
    return text;
  }

  const Frame& next_;
  Pen& pen_;
  OutputProfile profile_;
  bool ansi_bbs_;
  std::array<std::optional<Cell>, kColumns * kRows> shown_{};
  CursorPlace cursor_;
  std::string out_;
  bool full_ = false;
  // Cells up to this column of this row lie in a blank run already found
  // not to be erasable.
  int unerasable_row_ = 0;
  int unerasable_until_ = 0;
};

}  // namespace

std::string render_frame(const Frame* previous, const Frame& next, Pen& pen,
                         OutputProfile profile) {
  return FrameDrawer(previous, next, pen, profile).draw();
}

std::string render_frame(const Frame* previous, const Frame& next, OutputProfile profile) {
  Pen pen;
  return render_frame(previous, next, pen, profile);
}

namespace {

// The kept rows: up to the last that shows anything but a black blank.
int last_kept_row(const Frame& frame) {
  int last_row = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int c = 1; c <= kColumns; ++c) {
      if (visible_in_final_screen(frame.at(c, row))) last_row = row;
    }
  }
  return last_row;
}

// Clients of the ANSI-BBS set have no second screen to return to, and they
// wrap at once after the last column, so lines printed there could gain
// blank lines between them. The screen is drawn anew instead, with the
// cursor left below the last kept row (a line feed makes room at row 25).
std::string final_screen_for_ansi_bbs(const Frame& frame) {
  const int last_row = last_kept_row(frame);
  Frame placed = frame;
  placed.cursor_column = 1;
  placed.cursor_row = std::min(last_row + 1, kRows);
  Pen pen;
  std::string out = render_frame(nullptr, placed, pen, OutputProfile::kCp437);
  out += "\x1b[0m";
  if (last_row == kRows) out += "\r\n";
  return out;
}

}  // namespace

bool visible_in_final_screen(const Cell& cell) {
  return !is_blank_glyph(cell.glyph) || (cell.attribute & 0x70) != 0;
}

std::string render_final_screen(const Frame& frame, OutputProfile profile) {
  if (uses_ansi_bbs_sequences(profile)) return final_screen_for_ansi_bbs(frame);
  const auto last_visible_column = [&](int row) {
    int last = 0;
    for (int c = 1; c <= kColumns; ++c) {
      if (visible_in_final_screen(frame.at(c, row))) last = c;
    }
    return last;
  };
  const int last_row = last_kept_row(frame);
  std::string out;
  Pen pen;
  for (int row = 1; row <= last_row; ++row) {
    const int last = last_visible_column(row);
    for (int c = 1; c <= last; ++c) {
      change_pen(out, pen, frame.at(c, row), profile);
      append_glyph(out, frame.at(c, row).glyph, profile);
    }
    // The blanks after the last visible cell take their colours like the
    // ones before it, all the way to column 80; an erase does it without
    // moving the cursor, so nothing can wrap.
    if (last < kColumns) {
      change_pen(out, pen, frame.at(last + 1, row), profile);
      out += kEraseLine;
    }
    out += "\x1b[0m";  // so a scroll does not paint the new line
    pen.known = false;
    out += "\r\n";
  }
  return out;
}

}  // namespace bbsdir
