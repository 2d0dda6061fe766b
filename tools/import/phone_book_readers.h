// Phone books of terminal programs, read as lists: the [entry] blocks of the
// key = value phone books, and the TOML phone books with [[addresses]]
// tables. Both hold one entry per way of calling, with the name, the
// address and the protocol; `export` writes them too.
#pragma once

#include <string>
#include <string_view>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

// True when the first line that is neither blank nor a '#' comment is "[entry]".
bool looks_like_entry_phone_book(std::string_view text);

// True when a line is the table header "[[addresses]]".
bool looks_like_toml_phone_book(std::string_view text);

ListRead read_entry_phone_book(std::string_view text, const std::string& file,
                               Diagnostics& diagnostics, std::size_t limit = kMostBoardsRead);

ListRead read_toml_phone_book(std::string_view text, const std::string& file,
                              Diagnostics& diagnostics, std::size_t limit = kMostBoardsRead);

}  // namespace bbsdir::tools
