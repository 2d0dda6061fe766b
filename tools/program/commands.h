// bbsdir-data: the toolkit's one program. Its command table is the top of
// the toolkit's layers: each command's folder stands on the common base,
// the source-tree compiler and the structured board list, never on another
// command; only this table names them all.
//
// Every command returns the exit status: 0 success, 1 a data error, 2 a
// usage error.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

// Runs the command line (without the program name).
int run_tool(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
