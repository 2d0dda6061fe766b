// The readable sources of a data directory, as kept by hand and in git:
//
//   boards.txt          one board a line: detail | name | categories
//   boards.json         the boards' structured fields (import writes it;
//                       tools/listing reads it), copied into the data folder
//   details/<id>.txt    a board's detail text, one screen line a line
//   screens/<name>.txt  intro, M1, M2 and M3, one screen line a line
//   pages/select.N.txt  selection page N: text, option and --options-- lines
//   raw/<data file>     a data file taken byte for byte, for what the
//                       readable forms do not express
//   overrides/screens/<name>.txt, overrides/details/<id>.txt
//                       hand-edited texts laid over the ones of the same
//                       name: import writes the rest of the tree anew each
//                       time and carries this folder over untouched
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tools/base/diagnostics.h"
#include "tools/base/file_output.h"
#include "tools/compiler/listing_name.h"

namespace bbsdir::tools {

inline constexpr std::string_view kBoardsPath = "boards.txt";
inline constexpr std::string_view kOverridesFolder = "overrides";

std::string screen_path(std::string_view screen);  // "screens/M1.txt"
std::string page_path(int page);                   // "pages/select.0.txt"
std::string detail_path(std::string_view id);      // "details/<id>.txt"
std::string raw_path(std::string_view data_name);  // "raw/<name>"

struct SourceTree {
  std::map<std::string, std::string> texts;  // path in the tree -> contents
  std::set<std::string> raw;                 // data files given as raw side files
  std::filesystem::path raw_folder;          // the folder holding those files
  // The hand-edited texts of overrides/, by the path of the text each
  // replaces ("screens/M1.txt", "details/<id>.txt").
  std::map<std::string, std::string> overrides;
};

// Where the text that replaces `path` lives: "overrides/" + path.
std::string override_path(std::string_view path);

// Reads every file of the tree's layout under `root`; files elsewhere in
// the tree's folders are reported and left out.
SourceTree load_source_tree(const std::filesystem::path& root, Diagnostics& diagnostics);

// Writes the tree as the folder `root`, whole or not at all, copying raw
// files from tree.raw_folder; an existing folder is replaced only where
// `may_replace` allows, and with `keep_overrides` its overrides/ comes along
// unchanged. Returns false (with an error) when it cannot.
bool save_source_tree(const SourceTree& tree, const std::filesystem::path& root,
                      const MayReplace& may_replace, Diagnostics& diagnostics,
                      bool keep_overrides = false);

}  // namespace bbsdir::tools
