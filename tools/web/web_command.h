// bbsdir-data web: a data directory as a static web site.
//
// The web edition (tools/web) may run the browser through the headless
// front end to cut its screens from the browser's own frames; it includes no
// other command.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_web(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
