// The boards a reader would see after choosing options on the category
// pages, named on the command line (--select):
//
//   CHOICES  = SELECTION { ";" SELECTION }
//   SELECTION = LABEL { "," LABEL }
//
// The labels of one selection are the options a reader switches on
// together, and the browser's own rule decides which boards match (any
// chosen option of pages 1 and 2; on page 0 one chosen option of every group
// used). Several selections give every board that matches any of them, for
// lists the browser cannot make in one go. A label is written as in
// boards.txt: the option's label without regard to case, pN:B for bit B of
// page N, pN:LABEL for a label on several pages; a backslash keeps a ',' or
// ';' inside a label.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/criteria.h"
#include "formats/init_file.h"
#include "tools/compiler/categories.h"

namespace bbsdir::tools {

// The criteria of each selection of `choices`; empty with `error` set when a
// label matches no option (the error names it) or a selection is empty.
std::optional<std::vector<Criteria>> parse_selection(std::string_view choices,
                                                     const CategoryIndex& categories,
                                                     std::string& error);

// The indexes of the records that match any of `selections`, in order; every
// record when there is no selection.
std::vector<std::size_t> selected_boards(const std::vector<DirectoryRecord>& records,
                                         const std::vector<Criteria>& selections);

}  // namespace bbsdir::tools
