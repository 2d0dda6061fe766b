// bbsdir-data diff OLD NEW [--json]: what changed between two editions, each
// an imported source tree or its boards.json (see edition_diff.h).
//
// The diff command (tools/diff) stands on the board list and the base; it
// includes no other command.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_diff(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
