// Problems found in a data directory or a source tree. Every problem names
// where it is (a file, a file and line, or a file and item) and says what is
// wrong; errors make a command fail, warnings only inform.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace bbsdir::tools {

enum class Severity { kWarning, kError };

struct Diagnostic {
  Severity severity = Severity::kError;
  std::string where;
  std::string message;
};

class Diagnostics {
 public:
  void error(std::string where, std::string message);
  void warning(std::string where, std::string message);

  const std::vector<Diagnostic>& all() const { return list_; }
  int errors() const { return errors_; }
  int warnings() const { return static_cast<int>(list_.size()) - errors_; }

 private:
  std::vector<Diagnostic> list_;
  int errors_ = 0;
};

// "where: error: message" (or "warning:").
std::string format_diagnostic(const Diagnostic& diagnostic);

// Every diagnostic, one a line, in the order found.
void print_diagnostics(const Diagnostics& diagnostics, std::ostream& stream);

// "file:line".
std::string at_line(const std::string& file, int line);

}  // namespace bbsdir::tools
