// What every bbsdir-data command shares on its command line: the arguments
// it is given (without the program's and the command's name) and the exit
// status it returns.
//
// The toolkit's common base (tools/base): diagnostics, file input and the
// one way of writing an output, the command-line conventions and text shown
// safely in messages. It stands on the standard library and the console's
// UTF-8 decoder only: no command, no compiler, no board list.
#pragma once

#include <string>
#include <vector>

namespace bbsdir::tools {

constexpr int kExitOk = 0;
constexpr int kExitDataError = 1;
constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

}  // namespace bbsdir::tools
