// The dialing-directory INI (.lst) that BBS terminal programs keep and the
// big telnet guides publish: one [section] per board.
#pragma once

#include <string>
#include <string_view>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

// `file` names the input in messages. Boards and problems go to the result
// and `diagnostics`; an error leaves the result's boards empty.
ListRead read_ini_list(std::string_view text, const std::string& file, Diagnostics& diagnostics,
                       std::size_t limit = kMostBoardsRead);

}  // namespace bbsdir::tools
