// The fixed names of a data directory's files. Nothing else is ever written
// into a data directory, so no name taken from data can reach the disk.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bbsdir::tools {

inline constexpr std::string_view kInitName = "init";
inline constexpr std::array<std::string_view, 4> kScreenNames = {"intro", "M1", "M2", "M3"};
inline constexpr int kPages = 3;

// "select.0" to "select.2".
std::string page_name(int page);

// The record index whose detail file is `name` ("file0007" -> 7), if any.
std::optional<int> detail_index(std::string_view name);

// True for every name a data directory may hold.
bool is_data_file_name(std::string_view name);

}  // namespace bbsdir::tools
