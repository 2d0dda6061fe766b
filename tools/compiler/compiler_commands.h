// The source-tree compiler's commands: `build SRC DEST`, `unpack DATA SRC`
// and `check DATA`.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_build(const Arguments& args, std::ostream& out, std::ostream& err);
int command_unpack(const Arguments& args, std::ostream& out, std::ostream& err);
int command_check(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
