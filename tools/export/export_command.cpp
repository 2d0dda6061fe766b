/*
 * Runs the export command. read_request parses and checks the command line; command_export then
 * loads the imported tree, parses --select against that tree's categories, gathers pointers to the
 * chosen boards and hands them with the edition to the format's writer. The phone book goes to
 * standard output or through write_output to a file, and the summary goes to `err`, so it never
 * mixes with a phone book on `out`. Bad arguments give the usage status; load, selection and write
 * failures give the data-error status.
 */
#include "tools/export/export_command.h"

#include <optional>
#include <ostream>

#include "tools/base/command_parser.h"
#include "tools/base/file_output.h"
#include "tools/export/board_selection.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/imported_tree.h"

namespace bbsdir::tools {

namespace {

// Filled by the CLI11 bindings that declare_request makes, so it must outlive the parse.
struct ExportRequest {
  std::string source;
  std::string choices;
  std::string format;
  std::optional<std::string> output;  // none (or "-"): standard output
};

void declare_request(CLI::App& app, ExportRequest& request) {
  app.add_option("SRC", request.source, "the source tree, written by bbsdir-data import")
      ->required();
  // An optional, left unset when OUT is not given.
  app.add_option("OUT", request.output, "the file to write; standard output without it or with -");
  app.add_option("--select", request.choices,
                 "the boards of these choices only: labels of the category\n"
                 "pages, ',' between options chosen together, ';' between\n"
                 "selections")
      ->type_name("CHOICES");
  // Not marked required; read_request checks it after parsing, so the message can list the
  // formats.
  app.add_option("--to", request.format,
                 "the phone book's format (needed):\n" + phone_book_format_names())
      ->type_name("FORMAT");
}

// Reads export's command line: the request, or none with `status` set and
// the help or the error printed.
std::optional<ExportRequest> read_request(const Arguments& args, std::ostream& out,
                                          std::ostream& err, int& status) {
  CommandParser parser("export", "Writes the boards of an imported source tree as a phone book.");
  ExportRequest request;
  declare_request(parser.app(), request);
  if (const auto parse_status = parser.parse(args, out, err)) {
    status = *parse_status;
    return std::nullopt;
  }
  // Every failure from here on is a usage error.
  status = kExitUsage;
  if (request.format.empty()) {
    parser.usage_error(err, "--to FORMAT is needed (" + phone_book_format_names() + ")");
    return std::nullopt;
  }
  if (!find_phone_book_format(request.format)) {
    parser.usage_error(err, "unknown format \"" + request.format + "\"; the formats are " +
                                phone_book_format_names());
    return std::nullopt;
  }
  // "-" is dropped so command_export writes to `out`.
  if (request.output == "-") request.output.reset();
  return request;
}

}  // namespace

int command_export(const Arguments& args, std::ostream& out, std::ostream& err) {
  int status = kExitOk;
  const auto request = read_request(args, out, err, status);
  if (!request) return status;
  // Non-null, since read_request already found this name.
  const PhoneBookFormat* format = find_phone_book_format(request->format);

  std::string error;
  Diagnostics diagnostics;
  const auto tree = load_imported_tree(request->source, "export", diagnostics);
  // Printed even when the load succeeds, so warnings are shown too.
  print_diagnostics(diagnostics, err);
  if (!tree) return kExitDataError;
  // Parsed only after loading, since labels resolve against this tree's own categories.
  const auto selections = parse_selection(request->choices, tree->categories(), error);
  if (!selections) {
    err << request->source << ": error: --select: " << error << "\n";
    return kExitDataError;
  }

  std::vector<const Board*> boards;
  // Indexes into tree->records pick boards from tree->listing.boards; the pointers stay valid
  // while `tree` lives, through the write.
  for (std::size_t index : selected_boards(tree->records, *selections))
    boards.push_back(&tree->listing.boards[index]);
  const std::string text = format->write(boards, tree->listing.edition);
  if (!request->output) {
    out << text << std::flush;
  } else if (!write_output(*request->output, text, out, error)) {
    err << *request->output << ": error: " << error << "\n";
    return kExitDataError;
  }
  // E.g. "bbsdir-data: 12 of 340 boards exported as ini" for a selection of 12 boards.
  err << "bbsdir-data: " << boards.size() << " of " << tree->listing.boards.size()
      << " boards exported as " << format->name << "\n";
  return kExitOk;
}

}  // namespace bbsdir::tools
