/*
 * Dispatches the bbsdir-data command line. The first argument picks a command, and the arguments
 * after it go unchanged to that command's function, along with the output and error streams. The
 * help words print the usage text to the output stream and succeed. An empty line or an unknown
 * command prints a message and the same usage text to the error stream and returns the usage
 * status.
 */
#include "tools/program/commands.h"

#include <ostream>

#include "tools/base/shown_text.h"
#include "tools/compiler/compiler_commands.h"
#include "tools/diff/diff_command.h"
#include "tools/export/export_command.h"
#include "tools/import/import_command.h"
#include "tools/probe/probe_command.h"
#include "tools/show/show_command.h"
#include "tools/web/web_command.h"

namespace bbsdir::tools {

namespace {

// One text serves both the help request on the output stream and every usage error after its
// message on the error stream, so an edit here shows in both.
constexpr const char* kUsage =
    "usage: bbsdir-data COMMAND ARGUMENTS\n"
    "\n"
    "  build SRC DEST    build the data directory DEST from the source tree SRC\n"
    "  unpack DATA SRC   write the source tree SRC (new or empty) of the data directory DATA\n"
    "  check DATA        report every problem of the data directory DATA\n"
    "  show FILE [--png OUT.png]\n"
    "                    show a text screen (intro, M1, M2, M3, fileNNNN) on the terminal,\n"
    "                    or draw it as a 640x400 PNG picture\n"
    "  web DATA OUT      write the directory DATA as a static web site into OUT\n"
    "                    (--no-pictures leaves out the boards' preview pictures;\n"
    "                    --base-url URL gives them absolute addresses for sharing)\n"
    "  export SRC [--select CHOICES] --to FORMAT [OUT]\n"
    "                    write the boards of an imported tree as a phone book\n"
    "                    (ini, qodem, toml, csv, json); CHOICES: labels of the category\n"
    "                    pages, ',' between options chosen together, ';' between selections\n"
    "  diff OLD NEW [--json]\n"
    "                    boards new, gone, renamed and changed between two editions\n"
    "                    (imported source trees or their boards.json)\n"
    "  import [OPTIONS] INPUT... SRC\n"
    "                    write the source tree SRC from published BBS lists (INI, CSV,\n"
    "                    JSON); import --help lists the options\n"
    "  probe SRC [--jobs N] [--timeout SECONDS]\n"
    "                    call every board of an imported tree and write into SRC what\n"
    "                    answered, each login screen and the software it names\n"
    "  --help            show this help; COMMAND --help shows a command's own\n"
    "\n"
    "Options take their value as --opt=value or --opt value; -- ends the options.\n"
    "Exit status: 0 success, 1 a problem in the data, 2 a wrong command line.\n"
    "See bbsdir-data(1) for the source tree's format.\n";

// Returns kExitUsage so each caller can return its result directly as the exit status.
int usage_error(std::ostream& err, const std::string& message) {
  err << "bbsdir-data: " << shown(message) << "\n" << kUsage;
  return kExitUsage;
}

}  // namespace

int run_tool(const Arguments& args, std::ostream& out, std::ostream& err) {
  // Running the program with no arguments at all is a usage error, not a request for help.
  if (args.empty()) return usage_error(err, "no command given");
  const std::string& command = args[0];
  // Copies everything after the command name, so each command sees its own arguments from index 0;
  // for example {"show", "intro"} gives rest = {"intro"}.
  const Arguments rest(args.begin() + 1, args.end());
  // The help words are checked before the table, so none of them can reach a command function.
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "build") return command_build(rest, out, err);
  if (command == "unpack") return command_unpack(rest, out, err);
  if (command == "check") return command_check(rest, out, err);
  if (command == "show") return command_show(rest, out, err);
  if (command == "web") return command_web(rest, out, err);
  if (command == "export") return command_export(rest, out, err);
  if (command == "diff") return command_diff(rest, out, err);
  if (command == "import") return command_import(rest, out, err);
  if (command == "probe") return command_probe(rest, out, err);
  // Anything not matched above, including a misspelt command, is quoted back in the message.
  return usage_error(err, "unknown command \"" + command + "\"");
}

}  // namespace bbsdir::tools
