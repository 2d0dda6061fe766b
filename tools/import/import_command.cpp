#include "tools/import/import_command.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "formats/init_file.h"
#include "tools/base/file_io.h"
#include "tools/compiler/compile.h"
#include "tools/compiler/source_tree.h"
#include "tools/compiler/stored_source.h"
#include "tools/import/board_merge.h"
#include "tools/import/csv_list_reader.h"
#include "tools/import/directory_tree.h"
#include "tools/import/import_summary.h"
#include "tools/import/tree_writer.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/imported_tree.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// Reads every input, so that one run reports the problems of all of them.
std::vector<ImportedBoard> read_inputs(const ImportOptions& options, Diagnostics& diagnostics) {
  std::vector<ImportedBoard> boards;
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& path = options.inputs[i];
    std::error_code error;
    if (fs::is_directory(path, error)) {
      diagnostics.error(path, "is a folder, not a list");
      continue;
    }
    ListOptions list = options.list;
    list.most_boards = kMostBoardsRead - std::min(boards.size(), kMostBoardsRead);
    ListFile file = read_list_file(path, list, diagnostics);
    if (!file.ok) continue;
    for (ImportedBoard& board : file.read.boards) {
      board.input = static_cast<int>(i);
      boards.push_back(std::move(board));
    }
  }
  return boards;
}

std::optional<CategoryLayout> load_layout(const std::string& file, Diagnostics& diagnostics) {
  if (file.empty()) return default_layout();
  const auto text = read_whole_file(file);
  if (!text) {
    diagnostics.error(file, "cannot read the layout file");
    return std::nullopt;
  }
  return parse_layout(*text, file, diagnostics);
}

void sort_by_name(std::vector<ImportedBoard>& boards) {
  std::stable_sort(boards.begin(), boards.end(),
                   [](const ImportedBoard& a, const ImportedBoard& b) {
                     return fold_case(a.board.name) < fold_case(b.board.name);
                   });
}

bool build_directory(const std::string& source, const std::string& destination,
                     Diagnostics& diagnostics) {
  const SourceTree tree = load_source_tree(source, diagnostics);
  const auto data = compile_tree(tree, diagnostics);
  return data && write_data_set(*data, destination, diagnostics);
}

}  // namespace

const char* const kImportHelp =
    "usage: bbsdir-data import [OPTIONS] INPUT... SRC\n"
    "\n"
    "Reads one or more BBS lists and writes the source tree SRC (new, empty, or\n"
    "written by an earlier import, which is replaced).\n"
    "\n"
    "  --format F        the lists' format: ini (a dialing directory, .lst),\n"
    "                    guide-csv (bbslist.csv), json (a BBS-list array), csv\n"
    "                    (any CSV with a header), qodem ([entry] phone book) or toml\n"
    "                    (TOML phone book); told by content otherwise\n"
    "  --encoding E      the lists' encoding (any iconv name: UTF-8, CP437,\n"
    "                    WINDOWS-1252 ...); otherwise valid UTF-8 is UTF-8, bytes\n"
    "                    0x80-0x9F mean WINDOWS-1252, anything else CP437\n"
    "  --layout FILE     which facet goes into which category group (see bbsdir-data(1))\n"
    "  --dedupe          merge boards listed twice in one list (boards found in\n"
    "                    several lists are always merged)\n"
    "  --sort name|input the menu's order: by name (the default) or as read\n"
    "  --build DEST      build the data directory DEST from SRC as well\n"
    "  --previous OLD    the edition before (its source tree or boards.json): the\n"
    "                    new boards get a \"New this edition\" option, and the intro\n"
    "                    counts the boards new and gone\n"
    "\n"
    "CSV header names known (case, blanks and '_' do not matter):\n";

ParsedImport parse_import_arguments(const Arguments& args) {
  ParsedImport parsed;
  ImportOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        parsed.error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--format") {
      if (!value(text)) return parsed;
      options.list.format = parse_format_name(text);
      if (!options.list.format) {
        parsed.error = "unknown format \"" + text + "\" (ini, guide-csv, json, csv, qodem or toml)";
        return parsed;
      }
    } else if (arg == "--encoding") {
      if (!value(options.list.encoding)) return parsed;
    } else if (arg == "--layout") {
      if (!value(options.layout_file)) return parsed;
    } else if (arg == "--dedupe") {
      options.dedupe = true;
    } else if (arg == "--sort") {
      if (!value(text)) return parsed;
      if (text != "name" && text != "input") {
        parsed.error = "--sort takes name or input, not \"" + text + "\"";
        return parsed;
      }
      options.sort_by_input = text == "input";
    } else if (arg == "--build") {
      if (!value(options.build_destination)) return parsed;
    } else if (arg == "--previous") {
      if (!value(options.previous)) return parsed;
    } else if (arg.starts_with("--") && arg != "--") {
      parsed.error = "unknown option " + arg;
      return parsed;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 2) {
    parsed.error = "import needs at least one INPUT and the SRC to write";
    return parsed;
  }
  options.source = positional.back();
  positional.pop_back();
  options.inputs = std::move(positional);
  parsed.options = std::move(options);
  return parsed;
}

int command_import(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kImportHelp << kCsvFieldHelp << "\n";
    return kExitOk;
  }
  const ParsedImport parsed = parse_import_arguments(args);
  if (!parsed.options) {
    err << "bbsdir-data import: " << parsed.error << "\n" << kImportHelp << kCsvFieldHelp << "\n";
    return kExitUsage;
  }
  const ImportOptions& options = *parsed.options;
  Diagnostics diagnostics;
  const auto layout = load_layout(options.layout_file, diagnostics);
  std::vector<ImportedBoard> boards = read_inputs(options, diagnostics);
  // Read before the tree is written: OLD may be the tree this import replaces.
  std::optional<Listing> previous;
  if (!options.previous.empty())
    previous = load_edition(options.previous, "import --previous", diagnostics);
  if (diagnostics.errors() > 0 || !layout || !may_write_tree(options.source, diagnostics)) {
    print_diagnostics(diagnostics, err);
    return kExitDataError;
  }
  ImportSummary summary;
  summary.inputs = static_cast<int>(options.inputs.size());
  summary.read = static_cast<int>(boards.size());
  MergeOutcome merged = merge_boards(std::move(boards), options.dedupe, diagnostics);
  summary.kept = static_cast<int>(merged.boards.size());
  summary.merged = merged.merged;
  summary.duplicates = merged.duplicates;
  if (summary.kept > kMaxRecords) {
    diagnostics.error(options.inputs.size() == 1 ? options.inputs[0] : options.source,
                      std::to_string(summary.kept) + " boards; a directory holds at most " +
                          std::to_string(kMaxRecords));
    print_diagnostics(diagnostics, err);
    return kExitDataError;
  }
  if (!options.sort_by_input) sort_by_name(merged.boards);
  summary.edition = edition_of(merged.boards);
  std::optional<EditionNews> news;
  if (previous) news = compare_with_previous(merged.boards, *previous);
  const SourceTree tree = compose_tree(merged.boards, *layout, summary.edition, diagnostics,
                                       summary, news ? &*news : nullptr);
  bool ok = write_tree_in_place(tree, options.source, diagnostics);
  if (ok && !options.build_destination.empty())
    ok = build_directory(options.source, options.build_destination, diagnostics);
  print_diagnostics(diagnostics, err);
  if (!ok) return kExitDataError;
  print_summary(summary, out);
  if (news)
    out << "since " << options.previous << ": " << news->new_boards << " new, " << news->gone
        << " gone\n";
  out << "wrote " << options.source;
  if (!options.build_destination.empty()) out << "; built " << options.build_destination;
  out << "\n";
  return kExitOk;
}

}  // namespace bbsdir::tools
