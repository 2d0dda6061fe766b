#include "tools/compiler/compile.h"

#include <array>
#include <set>
#include <utility>

#include "formats/data_names.h"
#include "tools/base/file_io.h"
#include "tools/compiler/board_list.h"
#include "tools/compiler/compile_text.h"
#include "tools/compiler/page_source.h"
#include "tools/compiler/stored_source.h"
#include "tools/compiler/text_layout.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

class TreeCompiler {
 public:
  TreeCompiler(const SourceTree& tree, Diagnostics& diagnostics)
      : tree_(tree), diagnostics_(diagnostics) {}

  DataSet run() {
    std::array<std::vector<CheckedItem>, 3> pages;
    for (int page = 0; page < kSelectionPages; ++page)
      pages[page] = compile_page(page);
    for (std::string_view screen : kScreenNames)
      compile_screen(screen);
    compile_boards(CategoryIndex(pages));
    copy_raw_details();
    report_unused_overrides();
    if (const std::string* listing = text(kListingFileName)) data_[kListingFileName] = *listing;
    return std::move(data_);
  }

 private:
  const std::string* text(const std::string& path) const {
    const auto found = tree_.texts.find(path);
    return found == tree_.texts.end() ? nullptr : &found->second;
  }

  // A screen or detail text as the data file is built from: the hand-edited
  // one of overrides/ where there is one, and the path to name in messages.
  std::pair<const std::string*, std::string> laid_over(const std::string& path) {
    const std::string* generated = text(path);
    const auto found = tree_.overrides.find(path);
    if (found == tree_.overrides.end() || !generated) return {generated, path};
    used_overrides_.insert(path);
    return {&found->second, override_path(path)};
  }

  // A data file from raw/ if given there; false when it is not. Reports a
  // file given both ways.
  bool take_raw(const std::string& name, const std::string& readable_path) {
    if (!tree_.raw.contains(name)) return false;
    taken_raw_[readable_path] = name;
    if (text(readable_path))
      diagnostics_.error(readable_path, "given twice: also as " + raw_path(name));
    const auto bytes = read_whole_file(tree_.raw_folder / name);
    if (!bytes) diagnostics_.error(raw_path(name), "cannot read the file");
    data_[name] = bytes.value_or("");
    return true;
  }

  std::vector<CheckedItem> compile_page(int page) {
    const std::string name = page_file_name(page), path = page_path(page);
    if (take_raw(name, path)) {
      const auto file = load_string_file(DataDirectory(tree_.raw_folder), name);
      return file ? stored_page_items(*file, raw_path(name)) : std::vector<CheckedItem>{};
    }
    const std::string* source = text(path);
    if (!source) {
      diagnostics_.error(path, "missing; every directory needs " + name);
      return {};
    }
    auto compiled = compile_page_file(*source, path, diagnostics_);
    if (!compiled) {
      pages_in_error_ |= 1u << page;
      return {};
    }
    if (page == 0) check_page0_groups(compiled->items, diagnostics_);
    data_[name] = compiled->bytes;
    return compiled->items;
  }

  void compile_screen(std::string_view screen) {
    const std::string name(screen), path = screen_path(screen);
    if (take_raw(name, path)) return;
    compile_text(name, path, "missing; every directory needs " + name);
  }

  void compile_text(const std::string& name, const std::string& path,
                    const std::string& if_missing) {
    const auto [source, shown] = laid_over(path);
    if (!source) return diagnostics_.error(path, if_missing);
    if (auto bytes = compile_text_file(*source, shown, diagnostics_)) {
      check_layout(name, shown, *bytes);
      data_[name] = *bytes;
    }
  }

  // An override replaces a text the tree has; one for a text it lacks (a
  // board gone from the lists, a misspelt name) would otherwise go unseen.
  void report_unused_overrides() {
    for (const auto& [path, contents] : tree_.overrides) {
      if (used_overrides_.contains(path)) continue;
      const auto raw = taken_raw_.find(path);
      diagnostics_.warning(override_path(path),
                           raw == taken_raw_.end()
                               ? "the tree has no " + path + " to replace; left out"
                               : raw_path(raw->second) + " is taken as it stands; left out");
    }
  }

  // Where the text lands on the screen, from the bytes the browser reads
  // (one string a source line).
  void check_layout(const std::string& name, const std::string& path, const std::string& bytes) {
    StringFile file;
    std::string current;
    for (char c : bytes) {
      if (c != '\0') {
        current.push_back(c);
        continue;
      }
      file.stored.push_back(std::move(current));
      current.clear();
    }
    check_text_layout(
        texts_of(file, kScreenStringBuffer),
        detail_index(name) ? TextKind::kDetail : TextKind::kScreen, path,
        [&](std::size_t i) { return at_line(path, static_cast<int>(i + 1)); }, diagnostics_);
  }

  void compile_boards(const CategoryIndex& categories) {
    const std::string label(kBoardsPath);
    const std::string* source = text(label);
    if (!source) return diagnostics_.error(label, "missing; every directory needs its board list");
    // Every line that reads is compiled on, so that one run reports every
    // problem of every file.
    const std::vector<BoardLine> boards = parse_board_lines(*source, label, diagnostics_);
    // With init given as it stands, the list only says which detail text goes with which record.
    if (!take_raw(std::string(kInitName), label + " (its names and categories)")) {
      if (auto records = board_records(boards, label, categories, diagnostics_, pages_in_error_))
        write_init(*records);
    }
    compile_details(boards);
  }

  void write_init(const std::vector<DirectoryRecord>& records) {
    data_[std::string(kInitName)] = encode_directory(records);
  }

  void compile_details(const std::vector<BoardLine>& boards) {
    std::map<std::string, int> first_use;
    for (std::size_t i = 0; i < boards.size(); ++i) {
      const BoardLine& board = boards[i];
      const std::string name = detail_file_name(static_cast<int>(i));
      if (board.detail.empty()) {
        if (!tree_.raw.contains(name))
          diagnostics_.warning(at_line(std::string(kBoardsPath), board.line),
                               "no detail text; the browser shows its missing-file screen for it");
        continue;
      }
      const std::string path = detail_path(board.detail);
      used_details_.insert(path);
      const auto [previous, fresh] = first_use.try_emplace(board.detail, board.line);
      if (!fresh)
        diagnostics_.warning(at_line(std::string(kBoardsPath), board.line),
                             "detail " + board.detail + " is also the detail of line " +
                                 std::to_string(previous->second));
      if (take_raw(name, path)) continue;
      compile_text(name, path,
                   "missing; line " + std::to_string(board.line) + " of boards.txt names it");
    }
    for (const auto& [path, contents] : tree_.texts)
      if (path.starts_with("details/") && !used_details_.contains(path))
        diagnostics_.warning(path, "no board in boards.txt names it; left out");
  }

  // Detail files given as they stand for records the list does not reach.
  void copy_raw_details() {
    for (const std::string& name : tree_.raw)
      if (detail_index(name) && !data_.contains(name)) take_raw(name, "");
  }

  const SourceTree& tree_;
  Diagnostics& diagnostics_;
  DataSet data_;
  std::set<std::string> used_details_;
  std::set<std::string> used_overrides_;
  std::map<std::string, std::string> taken_raw_;  // readable path -> the raw file taken instead
  std::uint32_t pages_in_error_ = 0;              // bit N: select.N did not compile
};

}  // namespace

DataSet compile_files(const SourceTree& tree, Diagnostics& diagnostics) {
  return TreeCompiler(tree, diagnostics).run();
}

std::optional<DataSet> compile_tree(const SourceTree& tree, Diagnostics& diagnostics) {
  const int errors_before = diagnostics.errors();
  DataSet data = compile_files(tree, diagnostics);
  if (diagnostics.errors() > errors_before) return std::nullopt;
  return data;
}

bool write_data_set(const DataSet& data, const fs::path& destination, Diagnostics& diagnostics) {
  std::string error;
  auto output = FolderOutput::start(destination, nullptr, error);
  if (!output) {
    diagnostics.error(destination.string(), error);
    return false;
  }
  for (const auto& [name, bytes] : data) {
    if (!output->write(name, bytes, error)) {
      diagnostics.error(destination.string(), error);
      return false;
    }
  }
  // The new edition replaces the folder whole: data files it no longer makes
  // go (boards.json too, which a tree made by hand lacks), and whatever else
  // the folder held comes along unchanged.
  const auto not_built = [](const std::string& name) {
    return !is_data_file_name(name) && name != kListingFileName;
  };
  if (!output->carry_over(not_built, error) || !output->commit(error)) {
    diagnostics.error(destination.string(), error);
    return false;
  }
  return true;
}

}  // namespace bbsdir::tools
