// Splitting source lines into fields without breaking escapes: a backslash
// always keeps the character after it in the same field.
#pragma once

#include <string_view>
#include <vector>

namespace bbsdir::tools {

// Takes the next blank-separated field off the front of `rest`.
std::string_view next_field(std::string_view& rest);

// `text` without blanks at its start and unescaped blanks at its end.
std::string_view trim_field(std::string_view text);

// Splits `text` at every unescaped `separator`.
std::vector<std::string_view> split_unescaped(std::string_view text, char separator);

}  // namespace bbsdir::tools
