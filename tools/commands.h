// The toolkit layer: bbsdir-data, which builds, unpacks, checks and shows
// data directories. It asks the formats layer every rule of the data files
// and the console layer how a screen looks; it never includes a browser
// screen, so what it judges is what the browser's own readers find.
//
// The subcommands. Each returns the exit status: 0 success, 1 a data error,
// 2 a usage error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace bbsdir::tools {

constexpr int kExitOk = 0;
constexpr int kExitDataError = 1;
constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

int command_build(const Arguments& args, std::ostream& out, std::ostream& err);
int command_unpack(const Arguments& args, std::ostream& out, std::ostream& err);
int command_check(const Arguments& args, std::ostream& out, std::ostream& err);
int command_show(const Arguments& args, std::ostream& out, std::ostream& err);
int command_web(const Arguments& args, std::ostream& out, std::ostream& err);

// Runs the command line (without the program name).
int run_tool(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace bbsdir::tools
