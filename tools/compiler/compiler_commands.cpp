// The source-tree compiler's commands: build, unpack and check.
#include "tools/compiler/compiler_commands.h"

#include <filesystem>
#include <ostream>

#include "tools/base/command_parser.h"
#include "tools/compiler/check.h"
#include "tools/compiler/compile.h"
#include "tools/compiler/source_tree.h"
#include "tools/compiler/unpack.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// unpack writes a new tree: it never replaces one that holds anything. It
// asks before the work and again, under the writer's lock, before writing.
bool only_if_empty(const fs::path& existing, std::string& why) {
  // The error_code overloads do not throw. A path that cannot be examined counts as absent here.
  std::error_code error;
  // This passes for a path that does not exist or an empty folder. It fails for a file or a folder
  // holding anything.
  if (!fs::exists(existing, error) ||
      (fs::is_directory(existing, error) && fs::is_empty(existing, error)))
    return true;
  why = "exists and is not an empty folder; unpack writes a new tree";
  return false;
}

// Says so when `path` is not a folder.
bool is_folder(const fs::path& path, std::ostream& err) {
  std::error_code error;
  if (fs::is_directory(path, error)) return true;
  err << path.string() << ": error: not a folder\n";
  return false;
}

}  // namespace

// Build runs parse, folder check, load, compile and write. compile_tree yields nothing when there
// is any error, so a faulty tree never reaches the destination.
int command_build(const Arguments& args, std::ostream& out, std::ostream& err) {
  CommandParser parser("build", "Builds the data directory DEST from the source tree SRC.");
  fs::path source, destination;
  parser.app().add_option("SRC", source, "the source tree")->required();
  parser.app().add_option("DEST", destination, "the data directory (made if need be)")->required();
  // When the parser yields a status (help shown or bad arguments), the command ends with it.
  if (const auto status = parser.parse(args, out, err)) return *status;
  if (!is_folder(source, err)) return kExitDataError;
  Diagnostics diagnostics;
  const SourceTree tree = load_source_tree(source, diagnostics);
  const auto data = compile_tree(tree, diagnostics);
  // Short-circuiting keeps write_data_set from running when compilation produced no data set.
  const bool written = data && write_data_set(*data, destination, diagnostics);
  // Diagnostics are printed on success too, so warnings still reach the user.
  print_diagnostics(diagnostics, err);
  return written ? kExitOk : kExitDataError;
}

int command_unpack(const Arguments& args, std::ostream& out, std::ostream& err) {
  CommandParser parser("unpack", "Writes the source tree SRC of the data directory DATA.");
  fs::path data, source;
  parser.app().add_option("DATA", data, "the data directory")->required();
  parser.app().add_option("SRC", source, "the source tree to write (new or empty)")->required();
  if (const auto status = parser.parse(args, out, err)) return *status;
  if (!is_folder(data, err)) return kExitDataError;
  // The check is made before unpacking, so no work is done for an occupied destination. The same
  // function goes to save_source_tree for the repeat check at writing time.
  if (std::string why; !only_if_empty(source, why)) {
    err << source.string() << ": error: " << why << "\n";
    return kExitDataError;
  }
  Diagnostics diagnostics;
  const SourceTree tree = unpack_directory(data, diagnostics);
  // Nothing is saved when reading the data directory reported any error, so a partial tree is
  // never written.
  const bool ok =
      diagnostics.errors() == 0 && save_source_tree(tree, source, only_if_empty, diagnostics);
  print_diagnostics(diagnostics, err);
  return ok ? kExitOk : kExitDataError;
}

// Check is read-only. Its report goes to `out` rather than `err`, because the report is what the
// command produces.
int command_check(const Arguments& args, std::ostream& out, std::ostream& err) {
  CommandParser parser("check", "Reports every problem of the data directory DATA.");
  fs::path data;
  parser.app().add_option("DATA", data, "the data directory")->required();
  if (const auto status = parser.parse(args, out, err)) return *status;
  if (!is_folder(data, err)) return kExitDataError;
  Diagnostics diagnostics;
  check_directory(data, diagnostics);
  print_diagnostics(diagnostics, out);
  out << data.string() << ": " << diagnostics.errors() << " errors, " << diagnostics.warnings()
      << " warnings\n";
  // Warnings alone still give a successful exit; only errors fail the check.
  return diagnostics.errors() == 0 ? kExitOk : kExitDataError;
}

}  // namespace bbsdir::tools
