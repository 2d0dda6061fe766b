// Menu names hold 34 characters. A longer name is shortened the same way
// every time: common words abbreviated one by one from the end of the name,
// then, if it is still too long, cut at a word break (or, failing one near
// the end, at the limit). The full name stays on the detail screen.
#pragma once

#include <string>
#include <string_view>

namespace bbsdir::tools {

inline constexpr std::size_t kMenuNameLength = 34;

// `name` (UTF-8, already fitted to CP437) made at most `limit` characters long.
std::string shorten_name(std::string_view name, std::size_t limit = kMenuNameLength);

}  // namespace bbsdir::tools
