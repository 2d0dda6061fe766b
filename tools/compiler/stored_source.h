// Stored strings in their source form, and back: the bytes of a scrambled
// string file as the readable text of a source tree writes them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/string_file.h"
#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

// The source form of one stored string, and of the file's trailing bytes.
SourceString source_of_stored(std::string_view stored);
SourceString source_of_tail(std::string_view tail);

// The file bytes of a source string: scrambled text, the marker unless left
// out, and the NUL unless the string is the file's unterminated end.
std::string stored_bytes(const SourceString& value);

}  // namespace bbsdir::tools
