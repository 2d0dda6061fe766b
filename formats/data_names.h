// The data formats layer: every rule of every file of a data directory, in
// one place, for the browser and the toolkit alike. It owns the files' fixed
// names, the scrambled string format (rotation, line-feed marker, buffer
// limits), the `init` codec, the selection rule and the page-file items.
// It may include the standard library only, and POSIX where a data folder
// and its files are opened (data_file.h, held_folder.h): no screen, console,
// terminal or browser header, so that every reader of the formats asks the
// same code.
//
// This header: the fixed names of a data directory's files. Nothing else is
// ever written into a data directory, so no name taken from data can reach
// the disk.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bbsdir {

inline constexpr std::string_view kInitName = "init";
inline constexpr std::string_view kIntroName = "intro";
inline constexpr std::string_view kMenuScreenName = "M1";
inline constexpr std::string_view kFarewellScreenName = "M2";
inline constexpr std::string_view kSelectionScreenName = "M3";
inline constexpr std::array<std::string_view, 4> kScreenNames = {
    kIntroName, kMenuScreenName, kFarewellScreenName, kSelectionScreenName};
inline constexpr int kSelectionPages = 3;
// The most boards a directory holds: the largest count init's 16-bit field
// takes, and so the highest detail file's index.
inline constexpr int kMaxRecords = 32767;

// "select.0" to "select.2".
std::string page_file_name(int page);

// "file" and the record index padded with zeros to four digits (7 gives file0007).
std::string detail_file_name(int record_index);

// The record index whose detail file is `name` ("file0007" -> 7), if any.
std::optional<int> detail_index(std::string_view name);

// True for every name a data directory may hold.
bool is_data_file_name(std::string_view name);

}  // namespace bbsdir
