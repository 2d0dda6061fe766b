// What every bbsdir-data command shares on its command line: the arguments
// it is given (without the program's and the command's name) and the exit
// status it returns.
#pragma once

#include <string>
#include <vector>

namespace bbsdir::tools {

constexpr int kExitOk = 0;
constexpr int kExitDataError = 1;
constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

}  // namespace bbsdir::tools
