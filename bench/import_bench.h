// The import benchmark: a BBS list of invented boards in the list module's
// JSON, imported into a source tree and built, beside the time a plain JSON
// parser takes to read the same file.
#pragma once

#include <filesystem>
#include <string>

namespace bbsdir::bench {

// Writes a list of `boards` invented boards (every field the JSON carries).
std::string invented_json_list(int boards);

struct ImportFigures {
  double parse_ms = 0;   // nlohmann::json::parse of the file, median
  double import_ms = 0;  // bbsdir-data import of the file into a new tree, median
  double build_ms = 0;   // bbsdir-data build of that tree, median
};

// Medians of `runs` runs, wall clock, under `scratch`. Throws when a command fails.
ImportFigures measure_import(const std::filesystem::path& scratch, int boards, int runs);

}  // namespace bbsdir::bench
