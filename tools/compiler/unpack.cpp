/*
 * Builds a source tree from a data directory: it lists the files, renders pages, screens, detail
 * texts and boards.txt as readable text, then compiles that tree and compares each data file with
 * its built bytes. Each file that differs is moved to raw/ and its readable text dropped, and
 * boards.txt is rendered again. A second build checks that this was enough, and any file still
 * differing is reported as an error. Pages come first because their items feed the CategoryIndex
 * that boards.txt is rendered with.
 */
#include "tools/compiler/unpack.h"

#include <algorithm>
#include <array>
#include <set>

#include "formats/data_names.h"
#include "tools/base/file_io.h"
#include "tools/compiler/board_list.h"
#include "tools/compiler/compile.h"
#include "tools/compiler/compile_text.h"
#include "tools/compiler/page_source.h"
#include "tools/compiler/stored_source.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// The stored strings in file order, then any trailing bytes as a last, unterminated string.
std::vector<SourceString> sources_of(const StringFile& file) {
  std::vector<SourceString> strings;
  for (const std::string& stored : file.stored)
    strings.push_back(source_of_stored(stored));
  if (!file.tail.empty()) strings.push_back(source_of_tail(file.tail));
  return strings;
}

class Unpacker {
 public:
  Unpacker(const fs::path& data, Diagnostics& diagnostics)
      : files_(data), diagnostics_(diagnostics) {
    // Raw files are copied straight from the data directory when the tree is saved.
    tree_.raw_folder = data;
  }

  SourceTree run() {
    list_data_files();
    std::array<std::vector<CheckedItem>, 3> pages;
    for (int page = 0; page < kSelectionPages; ++page)
      pages[page] = unpack_page(page);
    for (std::string_view screen : kScreenNames)
      unpack_screen(std::string(screen));
    // Built from the page items, which is why the pages are unpacked before the boards.
    const CategoryIndex categories(pages);
    unpack_boards();
    render_boards(categories);
    // The readable forms are checked by building them: any file that does not
    // come out byte for byte is taken as it stands instead.
    if (!take_mismatches_raw()) return tree_;
    // Rendered again because take_raw may have cleared detail names, and the init file may now be
    // raw, which render_board_list is told.
    render_boards(categories);
    if (take_mismatches_raw())
      diagnostics_.error(files_.root().string(),
                         "the source tree does not build into the same bytes");
    return tree_;
  }

 private:
  // Errors while listing stop the loop without throwing; `error` is checked once after it.
  void list_data_files() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(files_.root(), error)) {
      const std::string name = entry.path().filename().string();
      if (is_data_file_name(name) && entry.is_regular_file(error)) {
        present_.insert(name);
      } else if (name == kListingFileName && entry.is_regular_file(error)) {
        // build copied it from the tree; the tree gets it back.
        tree_.texts[name] = read_whole_file(entry.path()).value_or("");
      } else {
        diagnostics_.warning(name, "not a data file; left out");
      }
    }
    if (error) diagnostics_.error(files_.root().string(), "cannot list the folder");
  }

  // Names not found in the folder give a warning naming the tree path build will expect, and
  // nullopt.
  std::optional<StringFile> load(const std::string& name, const std::string& path) {
    if (!present_.contains(name)) {
      diagnostics_.warning(name, "missing; build will want " + path + " for it");
      return std::nullopt;
    }
    return load_string_file(files_, name);
  }

  std::vector<CheckedItem> unpack_page(int page) {
    const std::string name = page_file_name(page);
    const auto file = load(name, page_path(page));
    // A missing page gives no items, so the CategoryIndex sees that page as empty.
    if (!file) return {};
    tree_.texts[page_path(page)] = render_page_file(*file);
    return stored_page_items(*file, name);
  }

  void unpack_screen(const std::string& name) {
    if (const auto file = load(name, screen_path(name)))
      tree_.texts[screen_path(name)] = render_text_file(sources_of(*file));
  }

  void unpack_boards() {
    const std::string init(kInitName);
    if (present_.contains(init)) {
      // An unreadable init file is read as empty bytes.
      records_ = all_records_present(read_whole_file(files_.root() / init).value_or(""));
    } else {
      diagnostics_.warning(init, "missing; the board list will be empty");
    }
    std::set<std::string> taken;
    // details_ gets exactly one entry per record, empty when the record has no detail file, so
    // indices stay aligned with records_.
    for (std::size_t i = 0; i < records_.size(); ++i) {
      const std::string name = detail_file_name(static_cast<int>(i));
      details_.emplace_back();
      if (!present_.contains(name)) continue;
      std::string detail = detail_name_for(records_[i].name);
      // Repeated names get numbered: three records named alike give "x", "x-2" and "x-3".
      for (int n = 2; taken.contains(detail); ++n)
        detail = detail_name_for(records_[i].name) + "-" + std::to_string(n);
      taken.insert(detail);
      details_.back() = detail;
      tree_.texts[detail_path(detail)] =
          render_text_file(sources_of(*load_string_file(files_, name)));
    }
    // Detail files past the records have no line in the list to hang on.
    for (const std::string& name : present_) {
      const auto index = detail_index(name);
      // These go to raw/ at once; take_mismatches_raw may add more.
      if (index && static_cast<std::size_t>(*index) >= records_.size()) tree_.raw.insert(name);
    }
  }

  void render_boards(const CategoryIndex& categories) {
    tree_.texts[std::string(kBoardsPath)] = render_board_list(
        records_, details_, categories, tree_.raw.contains(std::string(kInitName)));
  }

  // Builds the tree and takes every data file that differs as it stands.
  // Returns false when nothing differed.
  bool take_mismatches_raw() {
    // The build's own diagnostics are discarded; only the bytes are compared.
    Diagnostics ignored;
    const DataSet built = compile_files(tree_, ignored);
    bool any = false;
    for (const std::string& name : present_) {
      const auto found = built.find(name);
      // A file the build did not produce counts as a mismatch, just like one whose bytes differ.
      if (found != built.end() && found->second == read_whole_file(files_.root() / name)) continue;
      any = true;
      take_raw(name);
    }
    return any;
  }

  // Drops whatever readable text stood for `name`: its detail text by index, its screen, or its
  // page; erasing a path that is not in the tree has no effect.
  void take_raw(const std::string& name) {
    tree_.raw.insert(name);
    if (const auto index = detail_index(name);
        index && static_cast<std::size_t>(*index) < details_.size()) {
      tree_.texts.erase(detail_path(details_[*index]));
      // Cleared so that the next render_boards gives that record no detail.
      details_[*index].clear();
    }
    tree_.texts.erase(screen_path(name));
    for (int page = 0; page < kSelectionPages; ++page)
      if (name == page_file_name(page)) tree_.texts.erase(page_path(page));
  }

  DataDirectory files_;
  Diagnostics& diagnostics_;
  SourceTree tree_;
  std::set<std::string> present_;
  std::vector<DirectoryRecord> records_;
  std::vector<std::string> details_;  // per record: its detail name, empty for none
};

}  // namespace

SourceTree unpack_directory(const fs::path& data, Diagnostics& diagnostics) {
  return Unpacker(data, diagnostics).run();
}

}  // namespace bbsdir::tools
