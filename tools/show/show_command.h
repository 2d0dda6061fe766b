// bbsdir-data show: one text screen of a data directory, drawn by the
// console model and presented on the terminal through the terminal layer's
// renderer, or drawn as a picture. It is a front end of its own, the one
// toolkit command that may use the terminal layer.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_show(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
