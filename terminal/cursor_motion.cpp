#include "terminal/cursor_motion.h"

#include <vector>

namespace bbsdir {

namespace {

// Rewriting more cells than this never beats a relative move of 3-5 bytes.
constexpr int kLongestRedraw = 4;
// Beyond this many rows, line feeds cost more than a relative move.
constexpr int kMostLineFeeds = 3;

// ESC [ n <final>, leaving out a count of 1, which is the default.
std::string csi_count(int n, char final_byte) {
  std::string out = "\x1b[";
  if (n != 1) out += std::to_string(n);
  out.push_back(final_byte);
  return out;
}

std::string absolute_place(int column, int row) {
  std::string out = "\x1b[";
  if (row != 1 || column != 1) out += std::to_string(row);
  if (column != 1) out += ";" + std::to_string(column);
  out.push_back('H');
  return out;
}

void keep_shorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

std::string move_right(int from, int to, int row, const RedrawCells& redraw) {
  std::string best = csi_count(to - from, 'C');
  if (to - from <= kLongestRedraw) {
    if (auto text = redraw(row, from, to)) keep_shorter(best, std::move(*text));
  }
  return best;
}

// From column `from` (0 when unknown) to `to` on the same row.
std::string horizontal(int from, int to, int row, const RedrawCells& redraw, bool ansi_bbs_only) {
  if (from == to) return "";
  std::string from_line_start = to == 1 ? "\r" : "\r" + move_right(1, to, row, redraw);
  std::string best = ansi_bbs_only ? from_line_start : csi_count(to, 'G');
  keep_shorter(best, std::move(from_line_start));
  if (from == 0) return best;
  if (to > from) {
    keep_shorter(best, move_right(from, to, row, redraw));
  } else {
    keep_shorter(best, std::string(from - to, '\b'));
    keep_shorter(best, csi_count(from - to, 'D'));
  }
  return best;
}

struct VerticalStep {
  std::string bytes;
  int column_after;  // 0 when the column is still unknown
};

std::vector<VerticalStep> vertical_steps(CursorPlace from, int to_row, bool ansi_bbs_only) {
  const int n = to_row - from.row;
  if (n == 0) return {{"", from.column}};
  if (n > 0) {
    std::vector<VerticalStep> steps = {{csi_count(n, 'B'), from.column}};
    // Line feeds only after a carriage return: the result is column 1 whether
    // or not the terminal adds a carriage return of its own.
    if (n <= kMostLineFeeds) steps.push_back({"\r" + std::string(n, '\n'), 1});
    return steps;
  }
  std::vector<VerticalStep> steps = {{csi_count(-n, 'A'), from.column}};
  if (n == -1 && !ansi_bbs_only) steps.push_back({"\x1bM", from.column});  // reverse index
  return steps;
}

}  // namespace

std::string cheapest_move(CursorPlace from, CursorPlace to, const RedrawCells& redraw,
                          bool ansi_bbs_only) {
  if (from == to) return "";
  std::string best = absolute_place(to.column, to.row);
  if (from.row == 0) return best;
  for (const VerticalStep& step : vertical_steps(from, to.row, ansi_bbs_only)) {
    keep_shorter(
        best, step.bytes + horizontal(step.column_after, to.column, to.row, redraw, ansi_bbs_only));
  }
  return best;
}

}  // namespace bbsdir
