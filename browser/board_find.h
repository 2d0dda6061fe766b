// Finding a board by its name: a name holds a text when the text appears in
// it in any letter case (CP437 case folding, console/cp437_case.h).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "formats/init_file.h"

namespace bbsdir {

// True when `name` holds `text` in any case; every name holds the empty text.
bool name_holds(std::string_view name, std::string_view text);

// The position in `matched` (record indices) of the first board from
// position `from` on, wrapping past the end to the start, whose name holds
// `text`; nothing when no board of `matched` holds it.
std::optional<int> find_board(const DirectoryTable& table, const std::vector<int>& matched,
                              int from, std::string_view text);

}  // namespace bbsdir
