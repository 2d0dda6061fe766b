/*
 * Runs the bbsdir-data command line. run_tool treats the first argument as the command and hands
 * the rest to its handler. The build, unpack and check handlers here check their arguments, gather
 * every problem in a Diagnostics and print it before returning a status. A wrong argument count
 * prints the usage text with status 2; data problems give status 1.
 */
#include "tools/commands.h"

#include <filesystem>
#include <ostream>

#include "tools/check.h"
#include "tools/compile.h"
#include "tools/diagnostics.h"
#include "tools/export/diff_command.h"
#include "tools/export/export_command.h"
#include "tools/import/import_command.h"
#include "tools/source_tree.h"
#include "tools/unpack.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// Printed whole after every usage error on err, and alone on out for the help forms.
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
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 success, 1 a problem in the data, 2 a wrong command line.\n"
    "See bbsdir-data(1) for the source tree's format.\n";

// Always returns kExitUsage, so a handler can return its result directly.
int usage_error(std::ostream& err, const std::string& message) {
  err << "bbsdir-data: " << message << "\n" << kUsage;
  return kExitUsage;
}

void print(const Diagnostics& diagnostics, std::ostream& stream) {
  for (const Diagnostic& diagnostic : diagnostics.all())
    stream << format_diagnostic(diagnostic) << "\n";
}

// Uses the error_code overloads, so nothing throws. When the exists check fails, the path counts
// as absent; otherwise it must be a folder with no entries.
bool is_empty_or_absent(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return true;
  return fs::is_directory(path, error) && fs::is_empty(path, error);
}

}  // namespace

int command_build(const Arguments& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) return usage_error(err, "build needs SRC and DEST");
  const fs::path source = args[0], destination = args[1];
  std::error_code error;
  // Because of the error_code form, an unreadable SRC reads as not a folder rather than throwing.
  if (!fs::is_directory(source, error)) {
    err << source.string() << ": error: not a folder\n";
    return kExitDataError;
  }
  Diagnostics diagnostics;
  const SourceTree tree = load_source_tree(source, diagnostics);
  // Nothing is written when compiling yields no data set. The diagnostics of every stage reached
  // are still printed to err.
  const auto data = compile_tree(tree, diagnostics);
  const bool written = data && write_data_set(*data, destination, diagnostics);
  print(diagnostics, err);
  return written ? kExitOk : kExitDataError;
}

int command_unpack(const Arguments& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) return usage_error(err, "unpack needs DATA and SRC");
  const fs::path data = args[0], source = args[1];
  std::error_code error;
  if (!fs::is_directory(data, error)) {
    err << data.string() << ": error: not a folder\n";
    return kExitDataError;
  }
  // A folder holding anything is refused, so a new tree is never mixed with existing files.
  if (!is_empty_or_absent(source)) {
    err << source.string()
        << ": error: exists and is not an empty folder; unpack writes a new tree\n";
    return kExitDataError;
  }
  Diagnostics diagnostics;
  const SourceTree tree = unpack_directory(data, diagnostics);
  // The save is skipped when unpacking reported any error.
  const bool ok = diagnostics.errors() == 0 && save_source_tree(tree, source, diagnostics);
  print(diagnostics, err);
  return ok ? kExitOk : kExitDataError;
}

int command_check(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return usage_error(err, "check needs DATA");
  const fs::path data = args[0];
  std::error_code error;
  if (!fs::is_directory(data, error)) {
    err << data.string() << ": error: not a folder\n";
    return kExitDataError;
  }
  Diagnostics diagnostics;
  check_directory(data, diagnostics);
  // check prints its diagnostics and totals to out because they are its result. Warnings alone
  // still give status 0.
  print(diagnostics, out);
  out << data.string() << ": " << diagnostics.errors() << " errors, " << diagnostics.warnings()
      << " warnings\n";
  return diagnostics.errors() == 0 ? kExitOk : kExitDataError;
}

int run_tool(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usage_error(err, "no command given");
  const std::string& command = args[0];
  // The rest is copied so each handler sees its own arguments from index 0.
  const Arguments rest(args.begin() + 1, args.end());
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
  // Any other word, including an option other than the help forms, is a usage error.
  return usage_error(err, "unknown command \"" + command + "\"");
}

}  // namespace bbsdir::tools
