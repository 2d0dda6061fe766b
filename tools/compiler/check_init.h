// Judges `init` by what the browser's reader finds in it: the count against
// the records the file holds, names without their NUL, and category bits
// that no option offers.
#pragma once

#include <string>
#include <vector>

#include "formats/init_file.h"
#include "tools/base/diagnostics.h"
#include "tools/compiler/categories.h"

namespace bbsdir::tools {

// Checks the bytes of `init`; returns the records the browser loads.
std::vector<DirectoryRecord> check_init(const std::string& bytes, const PageBits& offered,
                                        Diagnostics& diagnostics);

// "record 3 (Name)".
std::string record_label(int index, const DirectoryRecord& record);

}  // namespace bbsdir::tools
