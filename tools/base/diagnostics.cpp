/*
 * Collects problems in the order found. It counts errors separately, so the number of warnings is
 * the list size minus the error count. Where and message both go through shown() when formatted.
 */
#include "tools/base/diagnostics.h"

#include <ostream>

#include "tools/base/shown_text.h"

namespace bbsdir::tools {

void Diagnostics::error(std::string where, std::string message) {
  list_.push_back({Severity::kError, std::move(where), std::move(message)});
  // Only errors are counted; warnings() relies on this count.
  ++errors_;
}

void Diagnostics::warning(std::string where, std::string message) {
  list_.push_back({Severity::kWarning, std::move(where), std::move(message)});
}

std::string format_diagnostic(const Diagnostic& diagnostic) {
  const char* kind = diagnostic.severity == Severity::kError ? "error" : "warning";
  return shown(diagnostic.where) + ": " + kind + ": " + shown(diagnostic.message);
}

void print_diagnostics(const Diagnostics& diagnostics, std::ostream& stream) {
  for (const Diagnostic& diagnostic : diagnostics.all())
    stream << format_diagnostic(diagnostic) << "\n";
}

std::string at_line(const std::string& file, int line) {
  return file + ":" + std::to_string(line);
}

}  // namespace bbsdir::tools
