#include "tools/compiler/source_tree.h"

#include <fstream>

#include "formats/data_names.h"
#include "tools/base/file_io.h"
#include "tools/compiler/stored_source.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTextSuffix = ".txt";

// Reads the ".txt" files of `folder`, or the data files of raw/, reporting
// anything else found there.
void load_folder(const fs::path& root, const std::string& folder, SourceTree& tree,
                 Diagnostics& diagnostics) {
  std::error_code error;
  if (!fs::is_directory(root / folder, error)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string path = folder + "/" + name;
    if (!entry.is_regular_file(error)) {
      diagnostics.warning(path, "not a file; ignored");
    } else if (folder == "raw") {
      if (is_data_file_name(name)) {
        tree.raw.insert(name);
      } else {
        diagnostics.warning(path, "not the name of a data file; ignored");
      }
    } else if (name.ends_with(kTextSuffix)) {
      tree.texts[path] = read_whole_file(entry.path()).value_or("");
    } else {
      diagnostics.warning(path, "not a .txt file; ignored");
    }
  }
}

}  // namespace

std::string screen_path(std::string_view screen) {
  return "screens/" + std::string(screen) + ".txt";
}
std::string page_path(int page) {
  return "pages/" + page_file_name(page) + ".txt";
}
std::string detail_path(std::string_view id) {
  return "details/" + std::string(id) + ".txt";
}
std::string raw_path(std::string_view data_name) {
  return "raw/" + std::string(data_name);
}

SourceTree load_source_tree(const fs::path& root, Diagnostics& diagnostics) {
  SourceTree tree;
  tree.raw_folder = root / "raw";
  if (auto boards = read_whole_file(root / kBoardsPath))
    tree.texts[std::string(kBoardsPath)] = *boards;
  for (const char* folder : {"details", "screens", "pages", "raw"})
    load_folder(root, folder, tree, diagnostics);
  return tree;
}

bool write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool save_source_tree(const SourceTree& tree, const fs::path& root, Diagnostics& diagnostics) {
  std::error_code error;
  for (const char* folder : {"details", "screens", "pages"})
    fs::create_directories(root / folder, error);
  if (!tree.raw.empty()) fs::create_directories(root / "raw", error);
  bool written = true;
  for (const auto& [path, contents] : tree.texts) {
    if (!write_file(root / path, contents)) {
      diagnostics.error((root / path).string(), "cannot write the file");
      written = false;
    }
  }
  for (const std::string& name : tree.raw) {
    const auto bytes = read_whole_file(tree.raw_folder / name);
    if (!bytes || !write_file(root / raw_path(name), *bytes)) {
      diagnostics.error((root / raw_path(name)).string(), "cannot copy the file");
      written = false;
    }
  }
  return written;
}

}  // namespace bbsdir::tools
