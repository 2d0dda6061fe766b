// Selection pages in their readable form, one item a line:
//
//   text COLUMN ROW TEXT        free text (before the first --options-- line)
//   --options--[ANYTHING]       a marker: the first starts the left column
//                               of options, the second the right column
//   option ROW VALUE LABEL      an option of the current column
//   string TEXT                 one bare stored string, for files whose
//                               items are not whole or not valid
//
// Blank lines and lines starting with '#' are left out. Fields are
// separated by blanks; the last field runs to the end of the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/compiler/page_items.h"
#include "tools/compiler/stored_source.h"

namespace bbsdir::tools {

struct CompiledPage {
  std::string bytes;
  std::vector<CheckedItem> items;
};

// `label` names the file in reports. Empty when the page is in error.
std::optional<CompiledPage> compile_page_file(std::string_view text, const std::string& label,
                                              Diagnostics& diagnostics);

// The items of a stored page file as the browser reads them (strings cut
// to the page buffer), named "<name>: item N (string K)".
std::vector<CheckedItem> stored_page_items(const StringFile& file, const std::string& name);

// The readable form of a stored page file.
std::string render_page_file(const StringFile& file);

}  // namespace bbsdir::tools
