/*
 * Runs the diff command: parses two required edition paths and an optional --json flag, loads both
 * editions, and prints every diagnostic from either load to `err`. Only then does it give up if
 * either load failed, so the problems of both editions show in one run. The report goes to `out`,
 * as a table or as JSON.
 */
#include "tools/diff/diff_command.h"

#include <ostream>

#include "tools/base/command_parser.h"
#include "tools/diff/diff_report.h"
#include "tools/listing/edition_diff.h"
#include "tools/listing/imported_tree.h"

namespace bbsdir::tools {

int command_diff(const Arguments& args, std::ostream& out, std::ostream& err) {
  CommandParser parser("diff",
                       "Lists the boards new, gone, renamed and changed between two editions,\n"
                       "each an imported source tree or its boards.json.");
  bool json = false;
  std::vector<std::string> editions(2);
  parser.app().add_option("OLD", editions[0], "the edition before")->required();
  parser.app().add_option("NEW", editions[1], "the edition after")->required();
  parser.app().add_flag("--json", json, "the changes as JSON, for programs");
  // A status here means help was printed or the arguments were wrong; it becomes the exit code.
  if (const auto status = parser.parse(args, out, err)) return *status;
  Diagnostics diagnostics;
  const auto old_edition = load_edition(editions[0], "diff", diagnostics);
  const auto new_edition = load_edition(editions[1], "diff", diagnostics);
  // Printed before the failure check, so a bad old edition does not hide the errors of the new
  // one.
  for (const Diagnostic& diagnostic : diagnostics.all())
    err << format_diagnostic(diagnostic) << "\n";
  if (!old_edition || !new_edition) return kExitDataError;
  const EditionDiff diff = diff_editions(*old_edition, *new_edition);
  out << (json ? diff_json(diff, *old_edition, *new_edition) : diff_table(diff));
  return kExitOk;
}

}  // namespace bbsdir::tools
