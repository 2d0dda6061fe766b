/*
 * Runs the import command: reads its command line, then every input list, merges and orders the
 * boards, and writes the source tree SRC, compiling it into a data directory when --build asks.
 * Problems are gathered in one Diagnostics, so that all inputs are read and reported together, and
 * any error stops the run before the tree is written. The tree at SRC is read before it is
 * replaced: for its title, for the checks of services still listed, and possibly as the --previous
 * edition compared against. The exit status is kExitOk, kExitDataError, or what parsing the
 * options returned.
 */
#include "tools/import/import_command.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "console/utf8.h"
#include "formats/init_file.h"
#include "tools/base/command_parser.h"
#include "tools/base/file_io.h"
#include "tools/compiler/compile.h"
#include "tools/compiler/source_tree.h"
#include "tools/compiler/stored_source.h"
#include "tools/composer/directory_screens.h"
#include "tools/composer/directory_tree.h"
#include "tools/composer/import_summary.h"
#include "tools/composer/tree_writer.h"
#include "tools/import/board_merge.h"
#include "tools/import/csv_list_reader.h"
#include "tools/import/earlier_checks.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/imported_tree.h"
#include "tools/listing/listing_json.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// Reads every input, so that one run reports the problems of all of them.
std::vector<ImportedBoard> read_inputs(const ImportOptions& options, Diagnostics& diagnostics) {
  std::vector<ImportedBoard> boards;
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& path = options.inputs[i];
    std::error_code error;
    // A folder is reported, but the remaining inputs are still read.
    if (fs::is_directory(path, error)) {
      diagnostics.error(path, "is a folder, not a list");
      continue;
    }
    ListOptions list = options.list;
    // Each file may read only what room is left under kMostBoardsRead, so all inputs together stay
    // within it; the min keeps the subtraction from wrapping. With 100 boards read and a limit of
    // 1000, the next file may read 900.
    list.most_boards = kMostBoardsRead - std::min(boards.size(), kMostBoardsRead);
    ListFile file = read_list_file(path, list, diagnostics);
    if (!file.ok) continue;
    for (ImportedBoard& board : file.read.boards) {
      // Each board keeps the position of its input on the command line.
      board.input = static_cast<int>(i);
      boards.push_back(std::move(board));
    }
  }
  return boards;
}

// The layout, and the text of the file it came from ("" for the default).
std::optional<CategoryLayout> load_layout(const std::string& file, std::string& text,
                                          Diagnostics& diagnostics) {
  // With no --layout the default is used and `text` stays "", so no copy of a layout is put in the
  // tree.
  if (file.empty()) return default_layout();
  const auto read = read_whole_file(file);
  if (!read) {
    diagnostics.error(file, "cannot read the layout file");
    return std::nullopt;
  }
  text = *read;
  return parse_layout(text, file, diagnostics);
}

void sort_by_name(std::vector<ImportedBoard>& boards) {
  // stable_sort on folded names: boards named alike in any case keep the order they were read in.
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

// The --title text as the screens carry it: blanks collapsed, and no longer
// than the menu's header holds (measured as the screen shows it).
std::optional<std::string> edition_title(const std::string& given, std::string& why) {
  std::string title = clean_text(given);
  // Measured after fitting to CP437 and counted in characters, not bytes, so a title of multibyte
  // UTF-8 characters counts as the screen shows it.
  const std::size_t shown = count_characters(Cp437Fitter().fit(title));
  if (shown <= kLongestTitle) return title;
  why = "is " + std::to_string(shown) + " characters long; the menu's header holds " +
        std::to_string(kLongestTitle);
  return std::nullopt;
}

// The title of the tree an import replaces, so that a new import of the same
// directory keeps it; "" when there is none (or no earlier tree).
std::string earlier_title(const fs::path& source) {
  std::error_code error;
  // No boards.json, or one that cannot be read, gives "".
  if (!fs::is_regular_file(source / kListingFileName, error)) return "";
  const ListingRead read = read_listing(source / kListingFileName);
  return read.listing ? read.listing->title : "";
}

// Import's command line as given, before its values are checked.
struct ImportLine {
  std::vector<std::string> paths;  // INPUT... SRC
  std::string format;
  std::string sort = "name";
  std::string title;
};

void declare_import_line(CLI::App& app, ImportLine& line, ImportOptions& options) {
  // INPUT takes every path, SRC the last of them: CLI11 gives a positional
  // after a list none, so SRC is declared for the help alone.
  app.add_option("INPUT", line.paths, "a BBS list to read (one or more)");
  app.add_option("SRC", options.source, "the source tree to write");
  app.add_option("--format", line.format,
                 "the lists' format: ini (a dialing directory, .lst),\n"
                 "guide-csv (bbslist.csv), json (a BBS-list array), csv\n"
                 "(any CSV with a header), qodem ([entry] phone book) or\n"
                 "toml (TOML phone book); told by content otherwise")
      ->type_name("F");
  app.add_option("--encoding", options.list.encoding,
                 "the lists' encoding (any iconv name: UTF-8, CP437,\n"
                 "WINDOWS-1252 ...); otherwise valid UTF-8 is UTF-8, bytes\n"
                 "0x80-0x9F mean WINDOWS-1252, anything else CP437")
      ->type_name("E");
  app.add_option("--layout", options.layout_file,
                 "which facet goes into which category group (see\n"
                 "bbsdir-data(1))")
      ->type_name("FILE");
  app.add_flag("--dedupe", options.dedupe,
               "merge boards listed twice in one list under one name at\n"
               "other hosts (boards found in several lists are merged\n"
               "where they share a host or an address)");
  app.add_flag("--keep-twins", options.keep_twins,
               "keep apart the twins of one list: entries named alike but\n"
               "for a service tag (\"X\", \"X (SSH)\") at one host, or at one\n"
               "address and port (merged by default)");
  app.add_option("--sort", line.sort, "the menu's order: by name (the default) or as read")
      ->type_name("name|input");
  app.add_option("--build", options.build_destination,
                 "build the data directory DEST from SRC as well")
      ->type_name("DEST");
  app.add_option("--previous", options.previous,
                 "the edition before (its source tree or boards.json): the\n"
                 "new boards get a \"New this edition\" option, and the intro\n"
                 "counts the boards new and gone")
      ->type_name("OLD");
  app.add_option("--title", line.title,
                 "the edition's name on the intro and the menu, instead of\n"
                 "\"edition of <date>\"; kept in boards.json, so that a\n"
                 "later import into the same SRC keeps it (\"\" drops it)")
      ->type_name("TEXT");
  app.footer(std::string("CSV header names known (case, blanks and '_' do not matter):\n") +
             kCsvFieldHelp);
}

// Reads import's command line into `options`: nothing when the import is to
// go on, otherwise the exit status, the help or the error printed.
std::optional<int> read_import_options(const Arguments& args, ImportOptions& options,
                                       std::ostream& out, std::ostream& err) {
  CommandParser parser(
      "import",
      "Reads one or more BBS lists and writes the source tree SRC (new, empty, or\n"
      "written by an earlier import, which is replaced).");
  parser.set_synopsis("[OPTIONS] INPUT... SRC");
  ImportLine line;
  declare_import_line(parser.app(), line, options);
  if (const auto status = parser.parse(args, out, err)) return status;
  // Only an explicit --format is checked; otherwise the format stays unset and each list is told
  // by its content.
  if (parser.app().count("--format") > 0) {
    options.list.format = parse_format_name(line.format);
    if (!options.list.format)
      return parser.usage_error(
          err, "unknown format \"" + line.format + "\" (ini, guide-csv, json, csv, qodem or toml)");
  }
  if (line.sort != "name" && line.sort != "input")
    return parser.usage_error(err, "--sort takes name or input, not \"" + line.sort + "\"");
  options.sort_by_input = line.sort == "input";
  // --title "" passes (zero characters) and sets the title to "", which then wins over the earlier
  // tree's title instead of keeping it.
  if (parser.app().count("--title") > 0) {
    std::string why;
    options.title = edition_title(line.title, why);
    if (!options.title) return parser.usage_error(err, "--title " + why);
  }
  // The last path is SRC, so at least two paths are needed for one INPUT.
  if (line.paths.size() < 2)
    return parser.usage_error(err, "needs at least one INPUT and the SRC to write");
  options.source = line.paths.back();
  line.paths.pop_back();
  options.inputs = std::move(line.paths);
  return std::nullopt;
}

}  // namespace

int command_import(const Arguments& args, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  if (const auto status = read_import_options(args, options, out, err)) return *status;
  Diagnostics diagnostics;
  std::string layout_text;
  // A failed layout does not stop the inputs from being read, so their problems are reported in
  // the same run.
  const auto layout = load_layout(options.layout_file, layout_text, diagnostics);
  std::vector<ImportedBoard> boards = read_inputs(options, diagnostics);
  // Read before the tree is written: OLD may be the tree this import replaces.
  std::optional<Listing> previous;
  if (!options.previous.empty())
    previous = load_edition(options.previous, "import --previous", diagnostics);
  // An explicit --title wins, even when empty; otherwise the title of the tree being replaced is
  // kept.
  const std::string title = options.title.value_or(earlier_title(options.source));
  // By short-circuit, may_write_tree is asked only when nothing failed before and the layout
  // loaded.
  if (diagnostics.errors() > 0 || !layout || !may_write_tree(options.source, diagnostics)) {
    print_diagnostics(diagnostics, err);
    return kExitDataError;
  }
  ImportSummary summary;
  summary.inputs = static_cast<int>(options.inputs.size());
  summary.read = static_cast<int>(boards.size());
  MergeOutcome merged = merge_boards(std::move(boards),
                                     MergeOptions{options.dedupe, options.keep_twins}, diagnostics);
  summary.kept = static_cast<int>(merged.boards.size());
  summary.merged = merged.merged;
  summary.duplicates = merged.duplicates;
  summary.twins_kept = merged.twins_kept;
  // Checked after merging, since merging can bring a count above the limit back under it; the
  // error names the single input when there is one, otherwise SRC.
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
  // Must run before write_tree_in_place, which replaces the boards.json and login screens this
  // reads from SRC.
  const std::map<std::string, std::string> login_files =
      carry_earlier_checks(merged.boards, options.source);
  SourceTree tree = compose_tree(merged.boards, *layout, summary.edition, diagnostics, summary,
                                 news ? &*news : nullptr, title);
  // A range insert into the map never overwrites, so a path compose_tree already placed keeps its
  // text.
  tree.texts.insert(login_files.begin(), login_files.end());
  // Kept in the tree so that probe, which recomposes it, places facets alike.
  if (!layout_text.empty()) tree.texts[kLayoutCopyPath] = layout_text;
  bool ok = write_tree_in_place(tree, options.source, diagnostics);
  // The data directory is built only from a tree that was written without failure.
  if (ok && !options.build_destination.empty())
    ok = build_directory(options.source, options.build_destination, diagnostics);
  // Diagnostics are printed whether or not the run succeeded; the summary and counts only on
  // success.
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
