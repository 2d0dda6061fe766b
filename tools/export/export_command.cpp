#include "tools/export/export_command.h"

#include <optional>
#include <ostream>

#include "tools/base/file_output.h"
#include "tools/export/board_selection.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/imported_tree.h"

namespace bbsdir::tools {

namespace {

constexpr const char* kExportUsage =
    "usage: bbsdir-data export SRC [--select CHOICES] --to FORMAT [OUT]\n";

struct ExportRequest {
  std::string source;
  std::string choices;
  std::string format;
  std::optional<std::string> output;  // none (or "-"): standard output
};

int usage(std::ostream& err, const std::string& message) {
  err << "bbsdir-data: " << message << "\n" << kExportUsage;
  return kExitUsage;
}

// "--name VALUE" or "--name=VALUE" at args[i]; advances i past it.
std::optional<std::string> option_value(const Arguments& args, std::size_t& i,
                                        const std::string& name, std::string& error) {
  const std::string& arg = args[i];
  if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
  if (arg != name) return std::nullopt;
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return std::nullopt;
  }
  return args[++i];
}

std::optional<ExportRequest> parse_request(const Arguments& args, std::string& error) {
  ExportRequest request;
  std::vector<std::string> positional;
  bool have_format = false;
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    if (auto choices = option_value(args, i, "--select", error)) {
      request.choices = *choices;
    } else if (auto format = option_value(args, i, "--to", error)) {
      request.format = *format;
      have_format = true;
    } else if (error.empty() && args[i].size() > 1 && args[i][0] == '-' && args[i] != "-") {
      error = "export: unknown option " + args[i];
    } else if (error.empty()) {
      positional.push_back(args[i]);
    }
  }
  if (!error.empty()) return std::nullopt;
  if (positional.empty() || positional.size() > 2) {
    error = "export needs SRC and at most one OUT";
    return std::nullopt;
  }
  if (!have_format) {
    error = "export needs --to FORMAT (" + phone_book_format_names() + ")";
    return std::nullopt;
  }
  request.source = positional[0];
  if (positional.size() == 2 && positional[1] != "-") request.output = positional[1];
  return request;
}

}  // namespace

int command_export(const Arguments& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto request = parse_request(args, error);
  if (!request) return usage(err, error);
  const PhoneBookFormat* format = find_phone_book_format(request->format);
  if (!format)
    return usage(err, "export: unknown format \"" + request->format + "\"; the formats are " +
                          phone_book_format_names());

  Diagnostics diagnostics;
  const auto tree = load_imported_tree(request->source, "export", diagnostics);
  print_diagnostics(diagnostics, err);
  if (!tree) return kExitDataError;
  const auto selections = parse_selection(request->choices, tree->categories(), error);
  if (!selections) {
    err << request->source << ": error: --select: " << error << "\n";
    return kExitDataError;
  }

  std::vector<const Board*> boards;
  for (std::size_t index : selected_boards(tree->records, *selections))
    boards.push_back(&tree->listing.boards[index]);
  const std::string text = format->write(boards, tree->listing.edition);
  if (!request->output) {
    out << text << std::flush;
  } else if (!write_output(*request->output, text, out, error)) {
    err << *request->output << ": error: " << error << "\n";
    return kExitDataError;
  }
  err << "bbsdir-data: " << boards.size() << " of " << tree->listing.boards.size()
      << " boards exported as " << format->name << "\n";
  return kExitOk;
}

}  // namespace bbsdir::tools
