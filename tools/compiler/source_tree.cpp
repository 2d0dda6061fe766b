/*
 * Reads a source tree from disk into a SourceTree and writes one back. load_source_tree reads the
 * two top-level files, then each layout folder through load_folder, then overrides/ through
 * load_overrides, which reuses load_folder on a scratch tree and keeps only its texts.
 * save_source_tree works through a FolderOutput: start, create the folders, write the texts and
 * the raw copies, optionally carry overrides/ over, then commit. A failing step is reported and
 * returns false before commit, so nothing is left half-written.
 */
#include "tools/compiler/source_tree.h"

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
                 Diagnostics& diagnostics, const std::string& shown_under = "") {
  // The error_code overloads never throw: a folder that cannot be listed simply yields no entries,
  // and nothing is reported for it.
  std::error_code error;
  if (!fs::is_directory(root / folder, error)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string path = folder + "/" + name;
    // `shown_under` prefixes names in warnings for override folders, e.g.
    // "overrides/screens/x.png".
    const std::string shown = shown_under + path;
    if (!entry.is_regular_file(error)) {
      diagnostics.warning(shown, "not a file; ignored");
    } else if (folder == "raw") {
      // For raw/ only the name is kept; the bytes are read from raw_folder when the tree is saved.
      if (is_data_file_name(name)) {
        tree.raw.insert(name);
      } else {
        diagnostics.warning(path, "not the name of a data file; ignored");
      }
    } else if (name.ends_with(kTextSuffix)) {
      // Keys are tree paths such as "screens/M1.txt"; a .txt that cannot be read is stored as an
      // empty text.
      tree.texts[path] = read_whole_file(entry.path()).value_or("");
    } else {
      diagnostics.warning(shown, "not a .txt file; ignored");
    }
  }
}

// The texts of overrides/screens and overrides/details, by the path of the
// text each replaces; anything else there is reported and left out.
void load_overrides(const fs::path& root, SourceTree& tree, Diagnostics& diagnostics) {
  const std::string folder(kOverridesFolder);
  std::error_code error;
  if (!fs::is_directory(root / folder, error)) return;
  // load_folder runs relative to root/overrides, so the keys of `found` come out as
  // "screens/M1.txt", the very path each override replaces.
  SourceTree found;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name == "screens" || name == "details") {
      load_folder(root / folder, name, found, diagnostics, folder + "/");
    } else {
      diagnostics.warning(folder + "/" + name,
                          "only screens/ and details/ are laid over the tree; ignored");
    }
  }
  // Only the texts are kept: load_folder fills raw only for a folder named "raw", which is never
  // passed from here.
  tree.overrides = std::move(found.texts);
}

}  // namespace

std::string override_path(std::string_view path) {
  return std::string(kOverridesFolder) + "/" + std::string(path);
}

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

// raw_folder is set even when root has no raw/ folder; top-level files that are missing are
// skipped without a warning.
SourceTree load_source_tree(const fs::path& root, Diagnostics& diagnostics) {
  SourceTree tree;
  tree.raw_folder = root / "raw";
  for (const std::string_view name : {kBoardsPath, std::string_view(kListingFileName)})
    if (auto text = read_whole_file(root / name)) tree.texts[std::string(name)] = *text;
  for (const char* folder : {"details", "screens", "pages", "raw"})
    load_folder(root, folder, tree, diagnostics);
  // Overrides are kept apart in tree.overrides and are not merged into tree.texts here.
  load_overrides(root, tree, diagnostics);
  return tree;
}

bool save_source_tree(const SourceTree& tree, const fs::path& root, const MayReplace& may_replace,
                      Diagnostics& diagnostics, bool keep_overrides) {
  std::string error;
  // `output` is empty when the folder cannot be started, with the reason left in `error`.
  auto output = FolderOutput::start(root, may_replace, error);
  if (!output) {
    diagnostics.error(root.string(), error);
    return false;
  }
  // Reports whatever `error` the last failing output call left behind.
  const auto fail = [&] {
    diagnostics.error(root.string(), error);
    return false;
  };
  // These three folders are created even when no text goes into them.
  for (const char* folder : {"details", "screens", "pages"})
    if (!output->make_folder(folder, error)) return fail();
  for (const auto& [path, contents] : tree.texts)
    if (!output->write(path, contents, error)) return fail();
  // Raw files are read only now, from raw_folder, so that folder must still hold them at save
  // time.
  for (const std::string& name : tree.raw) {
    const auto bytes = read_whole_file(tree.raw_folder / name);
    if (!bytes) {
      diagnostics.error((tree.raw_folder / name).string(), "cannot read the file");
      return false;
    }
    if (!output->write(raw_path(name), *bytes, error)) return fail();
  }
  // Names the top-level entry of the existing folder to carry over.
  const auto overrides = [](const std::string& name) { return name == kOverridesFolder; };
  if (keep_overrides && !output->carry_over(overrides, error)) return fail();
  // Commit comes last; on failure the `||` reports the error and yields false.
  return output->commit(error) || fail();
}

}  // namespace bbsdir::tools
