/*
 * Builds the four full-screen ANSI pictures the directory shows: the intro, the menu's background,
 * the farewell and the category chooser's background. Each function places text on a ScreenLines
 * at a row and column under an SGR colour string ("1;33;44" is bold yellow on blue), continues the
 * same line with more, and returns the rendered text. The intro and the farewell share one
 * pattern: a double-lined box of centred rows, a shade block to the right of each row and a shade
 * row beneath, which together draw a drop shadow. The edition and the counts come from
 * DirectoryFacts.
 */
#include "tools/import/directory_screens.h"

#include "tools/import/screen_lines.h"

namespace bbsdir::tools {

namespace {

// Column 80 is never written: a line ending there would wrap the cursor.
constexpr int kWidth = 79;

// An empty edition reads "current edition"; an edition "spring" reads "edition of spring".
std::string edition_text(const DirectoryFacts& facts) {
  return facts.edition.empty() ? "current edition" : "edition of " + facts.edition;
}

// Only exactly one takes the singular: 1 gives "1 board", 0 gives "0 boards".
std::string boards_text(int boards) {
  return std::to_string(boards) + (boards == 1 ? " board" : " boards");
}

// "120 boards to call today", and since the edition before ", 5 new, 3 gone".
std::string count_line(const DirectoryFacts& facts) {
  std::string line = boards_text(facts.boards) + " to call today";
  // A negative gone count leaves the line at the total alone; zero or more adds both counts.
  if (facts.gone >= 0)
    line +=
        ", " + std::to_string(facts.new_boards) + " new, " + std::to_string(facts.gone) + " gone";
  return line;
}

}  // namespace

std::string render_intro(const DirectoryFacts& facts) {
  ScreenLines screen;
  // The box is 62 columns inside plus two borders from column 9, so it spans columns 9 to 72 and
  // its shadow reaches column 73, inside the 79 written.
  constexpr int kBox = 62, kLeft = 9;
  screen.at(2, kLeft, "1;33;44", "\u2554" + repeated("\u2550", kBox) + "\u2557");
  const std::pair<const char*, std::string> rows[] = {
      {"1;33;44", ""},
      {"1;37;44", "THE  BULLETIN  BOARD  DIRECTORY"},
      {"0;36;44", repeated("\u2500", 34)},
      {"1;36;44", count_line(facts)},
      {"0;37;44", edition_text(facts)},
      {"1;33;44", ""},
  };
  int row = 3;
  // Each row is left border, text centred in the box's width, right border, then one shade block
  // just outside as the shadow's right edge.
  for (const auto& [colour, text] : rows) {
    screen.at(row, kLeft, "1;33;44", "\u2551");
    screen.more(colour, centred(text, kBox));
    screen.more("1;33;44", "\u2551");
    screen.more("1;30;40", "\u2593");
    ++row;
  }
  screen.at(row, kLeft, "1;33;44", "\u255a" + repeated("\u2550", kBox) + "\u255d");
  screen.more("1;30;40", "\u2593");
  // The shadow row sits one row down and one column right, kBox + 2 wide to cover both border
  // columns.
  screen.at(row + 1, kLeft + 1, "1;30;40", repeated("\u2593", kBox + 2));
  const char* const keys[] = {
      "Arrows, PgUp and PgDn move through the menu of boards.",
      "Enter shows a board; S chooses categories; Esc leaves.",
      "In the categories, Space marks a choice and Enter keeps it.",
  };
  // The keys start four rows under the box's bottom border, below its shadow row.
  row += 4;
  for (const char* key : keys) {
    screen.at(row++, kLeft, "1;33;40", "\u25a0 ");
    screen.more("0;37;40", key);
  }
  screen.at(row + 1, kLeft, "0;36;40",
            "Made from the lists it was given; call before you rely on it.");
  // A final reset so the last colour does not carry past the picture.
  screen.more("0", "");
  return screen.render();
}

std::string render_menu_background(const DirectoryFacts& facts) {
  ScreenLines screen;
  screen.at(2, 1, "1;37;44",
            padded("  BULLETIN BOARD DIRECTORY \u00b7 " + edition_text(facts), kWidth));
  screen.at(3, 2, "0;36;40", "Enter shows a board, S chooses categories,");
  screen.at(4, 2, "0;36;40", "Esc leaves.");
  // Corner, "─ Boards " and 29 dashes fill columns 1 to 39, so the tee lands on column 40 and the
  // closing corner on 79, where the bars below stand.
  screen.at(5, 1, "0;36;40",
            "\u250c\u2500 Boards " + repeated("\u2500", 29) + "\u252c" + repeated("\u2500", 38) +
                "\u2510");
  for (int row = 9; row <= 19; ++row) {
    screen.at(row, 1, "0;36;40", "\u2502");
    screen.at(row, 40, "", "\u2502");
    screen.at(row, kWidth, "", "\u2502");
  }
  // The bottom edge mirrors the top: 38 dashes each side put the joining tee at column 40 and the
  // corners at 1 and 79.
  screen.at(20, 1, "0;36;40",
            "\u2514" + repeated("\u2500", 38) + "\u2534" + repeated("\u2500", 38) + "\u2518");
  screen.more("0", "");
  return screen.render();
}

std::string render_farewell(const DirectoryFacts& facts) {
  ScreenLines screen;
  // 51 columns inside from column 14: borders at 14 and 66, shadow at 67.
  constexpr int kBox = 51, kLeft = 14;
  screen.at(8, kLeft, "1;37;41", "\u2554" + repeated("\u2550", kBox) + "\u2557");
  const std::pair<const char*, std::string> rows[] = {
      {"1;37;41", ""},
      {"1;33;41", "Thank you for using the directory!"},
      {"0;37;41", "The " + edition_text(facts) + " lists " + boards_text(facts.boards) + "."},
      {"1;37;41", ""},
  };
  int row = 9;
  for (const auto& [colour, text] : rows) {
    screen.at(row, kLeft, "1;37;41", "\u2551");
    screen.more(colour, centred(text, kBox));
    screen.more("1;37;41", "\u2551");
    screen.more("1;30;40", "\u2591");
    ++row;
  }
  screen.at(row, kLeft, "1;37;41", "\u255a" + repeated("\u2550", kBox) + "\u255d");
  screen.more("1;30;40", "\u2591");
  screen.at(row + 1, kLeft + 1, "1;30;40", repeated("\u2591", kBox + 2));
  // An empty write with colour 0 two rows under the shadow resets the colour there.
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
