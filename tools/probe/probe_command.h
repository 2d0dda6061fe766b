// bbsdir-data probe SRC [--jobs N] [--timeout SECONDS]: calls every service
// of every board of an imported tree and writes what it found into the tree
// (see bbsdir-data(1)).
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_probe(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
