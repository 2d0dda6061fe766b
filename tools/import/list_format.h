// Reading one input list: its bytes checked and turned into UTF-8, its
// format told by its content (or given), the reader of that format run, and
// every field cut to a sane length.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/base/diagnostics.h"
#include "tools/composer/imported_board.h"

namespace bbsdir::tools {

enum class ListFormat { kIni, kGuideCsv, kJson, kCsv, kEntryPhoneBook, kTomlPhoneBook };

// "ini", "guide-csv", "json", "csv", "qodem", "toml".
std::string format_name(ListFormat format);
std::optional<ListFormat> parse_format_name(std::string_view name);

// The format `text` (UTF-8) is written in, if it can be told.
std::optional<ListFormat> detect_format(std::string_view text);

struct ListOptions {
  std::optional<ListFormat> format;           // given with --format
  std::string encoding;                       // given with --encoding ("" to detect)
  std::size_t most_boards = kMostBoardsRead;  // what is left of the limit
};

struct ListFile {
  ListRead read;
  ListFormat format = ListFormat::kIni;
  std::string encoding;
  bool ok = false;  // false: an error was reported and nothing was read
};

// Reads `bytes`, the contents of the input named `file`.
ListFile read_list_bytes(std::string_view bytes, const std::string& file,
                         const ListOptions& options, Diagnostics& diagnostics);

// Reads the file at `path` (its name as given names it in messages).
ListFile read_list_file(const std::string& path, const ListOptions& options,
                        Diagnostics& diagnostics);

}  // namespace bbsdir::tools
