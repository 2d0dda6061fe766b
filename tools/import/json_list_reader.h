// The BBS-list JSON kept by the list module of the most widespread BBS
// package: an array of boards, each with name, software, location,
// web_site, first_online, sysop[{name,email}],
// service[{protocol,address,port,description}], terminal{nodes,types[]},
// network[{name,address}], description[] and
// entry{created,updated,verified{on,by}}.
#pragma once

#include <string>
#include <string_view>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

ListRead read_json_list(std::string_view text, const std::string& file, Diagnostics& diagnostics,
                        std::size_t limit = kMostBoardsRead);

}  // namespace bbsdir::tools
