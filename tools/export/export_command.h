// bbsdir-data export SRC [--select CHOICES] --to FORMAT [OUT]: the boards of
// a selection of an imported source tree as a phone book for a terminal
// program (see phone_book_formats.h and board_selection.h).
//
// The export command (tools/export) stands on the board list, the compiler
// and the base; it includes no other command.
#pragma once

#include <iosfwd>

#include "tools/base/command_line.h"

namespace bbsdir::tools {

int command_export(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
