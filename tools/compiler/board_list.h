// The board list, boards.txt: one board a line, in the menu's order.
//
//   DETAIL | NAME | CATEGORIES
//
// DETAIL names the detail text details/DETAIL.txt ("-" for none), NAME is
// the board's name (up to 34 characters), CATEGORIES are option labels of
// the selection pages or "pN:B" (bit B of page N), separated by commas.
// Blank lines and lines starting with '#' are left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/criteria.h"
#include "formats/init_file.h"
#include "tools/base/diagnostics.h"
#include "tools/compiler/categories.h"

namespace bbsdir::tools {

struct BoardLine {
  int line = 0;
  std::string detail;                   // empty: the board has no detail text
  std::string name;                     // CP437
  std::vector<std::string> categories;  // CP437, as written
};

// Every line that reads; the others are reported.
std::vector<BoardLine> parse_board_lines(std::string_view text, const std::string& label,
                                         Diagnostics& diagnostics);

// Empty when a line is in error.
std::optional<std::vector<BoardLine>> parse_board_list(std::string_view text,
                                                       const std::string& label,
                                                       Diagnostics& diagnostics);

// The records of the boards; empty when a category is in error. While a
// page is in error (bit N of `pages_in_error` for select.N, reported where
// it is), a category that names nothing is not reported board by board: one
// warning says how many went unchecked.
std::optional<std::vector<DirectoryRecord>> board_records(const std::vector<BoardLine>& boards,
                                                          const std::string& label,
                                                          const CategoryIndex& categories,
                                                          Diagnostics& diagnostics,
                                                          std::uint32_t pages_in_error = 0);

// The board list of `records`, whose detail texts are `details[i]` (empty: none).
std::string render_board_list(const std::vector<DirectoryRecord>& records,
                              const std::vector<std::string>& details,
                              const CategoryIndex& categories, bool init_is_raw);

// A detail name made from a board name: lower-case letters, digits and dashes.
std::string detail_name_for(std::string_view board_name);

}  // namespace bbsdir::tools
