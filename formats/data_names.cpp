/*
 * Builds and recognizes the fixed names of a data directory's files; detail_index and
 * is_data_file_name test a name by rebuilding it and comparing, so only names the builders produce
 * are accepted.
 */
#include "formats/data_names.h"

#include <algorithm>
#include <cstdio>

namespace bbsdir {

std::string page_file_name(int page) {
  return "select." + std::to_string(page);
}

std::string detail_file_name(int record_index) {
  char name[32];
  // Indices past 9999 take five digits: 12345 gives file12345.
  std::snprintf(name, sizeof name, "file%04i", record_index);
  return name;
}

std::optional<int> detail_index(std::string_view name) {
  constexpr std::string_view kPrefix = "file";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size());
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // At most five digits, so stoi cannot overflow an int.
  const int index = std::stoi(std::string(digits));
  // Only the name the browser would make for the index: "file07" is not one.
  if (index >= kMaxRecords || detail_file_name(index) != name) return std::nullopt;
  return index;
}

bool is_data_file_name(std::string_view name) {
  if (name == kInitName || detail_index(name)) return true;
  if (std::find(kScreenNames.begin(), kScreenNames.end(), name) != kScreenNames.end()) return true;
  for (int page = 0; page < kSelectionPages; ++page)
    if (name == page_file_name(page)) return true;
  return false;
}

}  // namespace bbsdir
