#include "tools/composer/directory_screens.h"

#include <span>
#include <utility>
#include <vector>

#include "formats/screen_places.h"
#include "tools/composer/screen_lines.h"

namespace bbsdir::tools {

namespace {

// Column 80 is never written: a line ending there would wrap the cursor.
constexpr int kWidth = 79;

std::string edition_text(const DirectoryFacts& facts) {
  if (!facts.title.empty()) return facts.title;
  return facts.edition.empty() ? "current edition" : "edition of " + facts.edition;
}

std::string boards_text(int boards) {
  return std::to_string(boards) + (boards == 1 ? " board" : " boards");
}

// "120 boards to call today", since the edition before ", 5 new, 3 gone",
// and once the boards have been called ", 97 answered at last check". Where
// all of it would not fit the box's `width`, "to call today" gives way, then
// "at last check".
std::string count_line(const DirectoryFacts& facts, std::size_t width) {
  std::string news;
  if (facts.gone >= 0)
    news +=
        ", " + std::to_string(facts.new_boards) + " new, " + std::to_string(facts.gone) + " gone";
  const std::string answered =
      facts.answered >= 0 ? ", " + std::to_string(facts.answered) + " answered" : "";
  const std::string boards = boards_text(facts.boards);
  const std::string at_last_check = answered.empty() ? "" : " at last check";
  for (const std::string& line : {boards + " to call today" + news + answered + at_last_check,
                                  boards + news + answered + at_last_check})
    if (line.size() <= width) return line;
  return boards + news + answered;
}

// A double-lined box of `width` inside, from (`top`, `left`), holding the
// rows centred in their own colours, with a shadow of `shadow` glyphs to its
// right and below it. Returns the row of its bottom line.
struct ShadowedBox {
  int top;
  int left;
  int width;
  const char* border;  // the frame's colours
  const char* shadow;  // the shadow's glyph
};

int draw_box(ScreenLines& screen, const ShadowedBox& box,
             std::span<const std::pair<const char*, std::string>> rows) {
  screen.at(box.top, box.left, box.border, "\u2554" + repeated("\u2550", box.width) + "\u2557");
  int row = box.top + 1;
  for (const auto& [colour, text] : rows) {
    screen.at(row, box.left, box.border, "\u2551");
    screen.more(colour, centred(text, box.width));
    screen.more(box.border, "\u2551");
    screen.more("1;30;40", box.shadow);
    ++row;
  }
  screen.at(row, box.left, box.border, "\u255a" + repeated("\u2550", box.width) + "\u255d");
  screen.more("1;30;40", box.shadow);
  screen.at(row + 1, box.left + 1, "1;30;40", repeated(box.shadow, box.width + 2));
  return row;
}

// Whether the browser writes one of its empty-selection lines over
// (`row`, `column`): the background leaves those cells blank, and only those.
bool under_empty_selection_line(int row, int column) {
  const int line = row - kEmptySelectionFirstRow;
  if (line < 0 || line >= static_cast<int>(kEmptySelectionLines.size())) return false;
  const int first = centred_column(kEmptySelectionLines[line].size());
  return column >= first && column < first + static_cast<int>(kEmptySelectionLines[line].size());
}

}  // namespace

std::string render_intro(const DirectoryFacts& facts) {
  ScreenLines screen;
  constexpr int kBox = 62, kLeft = 9;
  const std::pair<const char*, std::string> rows[] = {
      {"1;33;44", ""},
      {"1;37;44", "THE  BULLETIN  BOARD  DIRECTORY"},
      {"0;36;44", repeated("\u2500", 34)},
      {"1;36;44", count_line(facts, kBox)},
      {"0;37;44", edition_text(facts)},
      {"1;33;44", ""},
  };
  int row = draw_box(screen, {2, kLeft, kBox, "1;33;44", "\u2593"}, rows);
  const char* const keys[] = {
      "Arrows, PgUp and PgDn move through the menu of boards.",
      "Enter shows a board; S chooses categories; Esc leaves.",
      "In the categories, Space marks a choice and Enter keeps it.",
  };
  row += 4;
  for (const char* key : keys) {
    screen.at(row++, kLeft, "1;33;40", "\u25a0 ");
    screen.more("0;37;40", key);
  }
  screen.at(row + 1, kLeft, "0;36;40",
            "Made from the lists it was given; call before you rely on it.");
  screen.more("0", "");
  return screen.render();
}

std::string render_menu_background(const DirectoryFacts& facts) {
  ScreenLines screen;
  screen.at(2, 1, "1;37;44",
            padded("  BULLETIN BOARD DIRECTORY \u00b7 " + edition_text(facts), kWidth));
  screen.at(3, 2, "0;36;40", "Enter shows a board, S chooses categories,");
  screen.at(4, 2, "0;36;40", "Esc leaves.");
  // The box runs from its top on row 5 to its bottom on row 20, its sides
  // whole; the rule between the two columns of names keeps clear of the
  // empty-selection lines, and joins the top only when it reaches it.
  constexpr int kTop = 5, kBottom = 20, kRule = 40;
  const bool rule_meets_top = !under_empty_selection_line(kTop + 1, kRule);
  screen.at(kTop, 1, "0;36;40",
            "\u250c\u2500 Boards " + repeated("\u2500", 29) +
                (rule_meets_top ? "\u252c" : "\u2500") + repeated("\u2500", 38) + "\u2510");
  for (int row = kTop + 1; row < kBottom; ++row) {
    screen.at(row, 1, "0;36;40", "\u2502");
    if (!under_empty_selection_line(row, kRule)) screen.at(row, kRule, "", "\u2502");
    screen.at(row, kWidth, "", "\u2502");
  }
  screen.at(kBottom, 1, "0;36;40",
            "\u2514" + repeated("\u2500", 38) + "\u2534" + repeated("\u2500", 38) + "\u2518");
  screen.more("0", "");
  return screen.render();
}

std::string render_farewell(const DirectoryFacts& facts) {
  ScreenLines screen;
  constexpr int kBox = 51, kLeft = 14;
  std::vector<std::pair<const char*, std::string>> rows = {
      {"1;37;41", ""},
      {"1;33;41", "Thank you for using the directory!"},
  };
  // A title may be as wide as the box: it takes a line of its own.
  if (facts.title.empty()) {
    rows.emplace_back("0;37;41",
                      "The " + edition_text(facts) + " lists " + boards_text(facts.boards) + ".");
  } else {
    rows.emplace_back("0;37;41", facts.title);
    rows.emplace_back("0;37;41", "lists " + boards_text(facts.boards) + ".");
  }
  rows.emplace_back("1;37;41", "");
  const int row = draw_box(screen, {8, kLeft, kBox, "1;37;41", "\u2591"}, rows);
  screen.at(row + 3, 1, "0", "");
  return screen.render();
}

std::string render_selection_background() {
  ScreenLines screen;
  screen.at(1, 1, "1;37;44",
            centred("\u2591\u2592\u2593  CHOOSE CATEGORIES  \u2593\u2592\u2591", kWidth));
  screen.at(22, 1, "0;36;40", repeated("\u2500", kWidth));
  screen.more("0", "");
  return screen.render();
}

}  // namespace bbsdir::tools
