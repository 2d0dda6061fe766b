#include "tools/diff/diff_command.h"

#include <ostream>

#include "tools/diff/diff_report.h"
#include "tools/listing/edition_diff.h"
#include "tools/listing/imported_tree.h"

namespace bbsdir::tools {

namespace {

constexpr const char* kDiffUsage = "usage: bbsdir-data diff OLD NEW [--json]\n";

int usage(std::ostream& err, const std::string& message) {
  err << "bbsdir-data: " << message << "\n" << kDiffUsage;
  return kExitUsage;
}

}  // namespace

int command_diff(const Arguments& args, std::ostream& out, std::ostream& err) {
  bool json = false;
  std::vector<std::string> editions;
  for (const std::string& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage(err, "diff: unknown option " + arg);
    } else {
      editions.push_back(arg);
    }
  }
  if (editions.size() != 2) return usage(err, "diff needs OLD and NEW");
  Diagnostics diagnostics;
  const auto old_edition = load_edition(editions[0], "diff", diagnostics);
  const auto new_edition = load_edition(editions[1], "diff", diagnostics);
  for (const Diagnostic& diagnostic : diagnostics.all())
    err << format_diagnostic(diagnostic) << "\n";
  if (!old_edition || !new_edition) return kExitDataError;
  const EditionDiff diff = diff_editions(*old_edition, *new_edition);
  out << (json ? diff_json(diff, *old_edition, *new_edition) : diff_table(diff));
  return kExitOk;
}

}  // namespace bbsdir::tools
