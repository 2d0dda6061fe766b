// Lists kept as CSV: the telnet guide's bbslist.csv (bbsName, bbsSysop,
// newLogin, TelnetAddress, bbsPort, sshPort, WebAddress, location, Modem,
// software), and any CSV whose header names fields the importer knows.
#pragma once

#include <string>
#include <string_view>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

// The header names a CSV list may use, by field, for --help and the man page.
extern const char* const kCsvFieldHelp;

// True when the header row is the guide's (it names bbsName and TelnetAddress).
bool is_guide_csv_header(std::string_view first_line);

// True when the row names a column for the board's name, as a CSV list's
// header does.
bool is_csv_header(std::string_view first_line);

// Reads either kind: the guide's columns are among the names known.
ListRead read_csv_list(std::string_view text, const std::string& file, Diagnostics& diagnostics,
                       std::size_t limit = kMostBoardsRead);

}  // namespace bbsdir::tools
