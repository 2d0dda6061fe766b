// Helpers for the data toolkit's tests: running a command in-process,
// writing a source tree and reading a data directory and files back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/data_names.h"
#include "testing/file_text.h"
#include "tools/listing/listing_json.h"
#include "tools/program/commands.h"

namespace bbsdir::testing {

struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

inline ToolRun run_tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  ToolRun run;
  run.status = tools::run_tool(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Writes `files` (path in the tree -> contents) under `root`.
inline void write_tree(const std::filesystem::path& root,
                       const std::map<std::string, std::string>& files) {
  for (const auto& [path, contents] : files) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << contents;
  }
}

// The data files of a folder, by name.
inline std::map<std::string, std::string> data_files(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (is_data_file_name(name)) files[name] = file_text(entry.path());
  }
  return files;
}

// The boards.json of an imported tree (an empty listing, and a failure, when
// it cannot be read).
inline tools::Listing listing_of(const std::filesystem::path& source) {
  const tools::ListingRead read = tools::read_listing(source / "boards.json");
  EXPECT_TRUE(read.listing) << read.error;
  return read.listing.value_or(tools::Listing{});
}

// The names in `folder`, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace bbsdir::testing
