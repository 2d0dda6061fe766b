// bbsdir-data web: a data directory as a static web site.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_web(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
