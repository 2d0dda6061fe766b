// CSV cells that a spreadsheet would run as a formula. A board's name or
// description starting with "=", "+", "-" or "@" (or a tab or carriage
// return) is a formula to Excel, LibreOffice and Google Sheets, so a list
// someone opens there could run what a board's listing says. As the usual
// guidance for CSV exports has it, such a cell is written with a leading
// apostrophe, which spreadsheets show as text and do not display; import
// takes the apostrophe off again, so a board keeps its name across an
// export and an import.
#pragma once

#include <string>
#include <string_view>

namespace bbsdir::tools {

// `cell` with an apostrophe in front when it would start a formula.
std::string guarded_cell(std::string_view cell);

// `cell` without the apostrophe `guarded_cell` put in front.
std::string_view unguarded_cell(std::string_view cell);

}  // namespace bbsdir::tools
