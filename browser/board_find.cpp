/*
 * Case-insensitive search over board names: folded copies each byte through CP437 case folding,
 * name_holds compares the folded texts, and find_board walks the matched list in a circle from a
 * starting position.
 */
#include "browser/board_find.h"

#include <string>

#include "console/cp437_case.h"

namespace bbsdir {

namespace {

std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(fold_cp437_case(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace

bool name_holds(std::string_view name, std::string_view text) {
  return folded(name).find(folded(text)) != std::string::npos;
}

std::optional<int> find_board(const DirectoryTable& table, const std::vector<int>& matched,
                              int from, std::string_view text) {
  const int count = static_cast<int>(matched.size());
  if (count == 0) return std::nullopt;
  // Brings any from into 0..count-1, negatives too: from -1 with 5 matches gives (-1 + 5) % 5 = 4,
  // the last position.
  const int start = (from % count + count) % count;
  for (int step = 0; step < count; ++step) {
    const int position = (start + step) % count;
    if (name_holds(table.records[matched[position]].name, text)) return position;
  }
  return std::nullopt;
}

}  // namespace bbsdir
