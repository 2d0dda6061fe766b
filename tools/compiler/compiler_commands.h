// The source-tree compiler's commands: `build SRC DEST`, `unpack DATA SRC`
// and `check DATA`.
//
// The source-tree compiler (tools/compiler) owns the source tree's format
// and turns it into data files and back. It stands on the formats and the
// console layers and the toolkit's base; it never includes browser code, so
// what check judges is what the browser's own readers find.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_build(const Arguments& args, std::ostream& out, std::ostream& err);
int command_unpack(const Arguments& args, std::ostream& out, std::ostream& err);
int command_check(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
