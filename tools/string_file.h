// Scrambled string files as they are stored: each string's bytes before its
// NUL, still scrambled, and the bytes of a string the file ends inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_file.h"
#include "tools/source_text.h"

namespace bbsdir::tools {

struct StringFile {
  std::vector<std::string> stored;  // each string's stored bytes, NUL not included
  std::string tail;                 // bytes after the last NUL; the browser never uses them
};

// Reads `name` with the browser's string reader, every string whole.
std::optional<StringFile> load_string_file(const DataDirectory& dir, std::string_view name);

// The source form of one stored string, and of the file's trailing bytes.
SourceString source_of_stored(std::string_view stored);
SourceString source_of_tail(std::string_view tail);

// The file bytes of a source string: scrambled text, the marker unless left
// out, and the NUL unless the string is the file's unterminated end.
std::string stored_bytes(const SourceString& value);

// What the browser makes of a stored string read into a buffer of
// `buffer_size` bytes: cut to the buffer, then unscrambled.
std::string browser_text(std::string_view stored, std::size_t buffer_size);

// The whole file, bytes as they are. Empty when it cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace bbsdir::tools
