// The four text screens of an imported directory: the intro (title, the
// edition's name or the list's date, the number of boards, the keys), the menu background
// M1, the farewell M2 and the selection background M3. M1 and M3 keep clear
// of every place the browser writes: on M1 row 1, the counts on rows 3 and 4
// from column 50, rows 6 to 8 (the empty-selection message), the names and
// markers on rows 8 to 19 and the hints on rows 22 to 24; on M3 the footers
// on rows 23 and 24.
#pragma once

#include <string>

namespace bbsdir::tools {

struct DirectoryFacts {
  std::string edition;  // yyyy-mm-dd, "" when unknown
  // The publisher's name for the edition (import --title), shown instead of
  // "edition of <date>" or "current edition"; "" for those.
  std::string title;
  int boards = 0;
  // Compared with the edition before (import --previous): boards new and
  // gone since; -1 when no edition was compared.
  int new_boards = -1;
  int gone = -1;
  // Boards that answered when last called; -1 when none was ever called.
  int answered = -1;
};

// The longest title the menu's header and the farewell box hold, in characters.
inline constexpr std::size_t kLongestTitle = 50;

std::string render_intro(const DirectoryFacts& facts);
std::string render_menu_background(const DirectoryFacts& facts);
std::string render_farewell(const DirectoryFacts& facts);
std::string render_selection_background();

}  // namespace bbsdir::tools
