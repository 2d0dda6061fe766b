// Menu names hold 34 characters. A longer name is shortened the same way
// every time: common words abbreviated one by one from the end of the name;
// if it is still too long, a trailing part in brackets dropped whole (and
// the abbreviating tried again); then cut at a word break, before any
// bracket the cut would leave open. A word is cut only when the first alone
// is too long. The full name stays on the detail screen.
//
// Two boards never share a menu name: those whose shortened names would be
// the same get back the bracketed part they lost ("... [Node 2]") where it
// tells them apart, and a number (" 2") otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::tools {

inline constexpr std::size_t kMenuNameLength = 34;

// `name` (UTF-8, already fitted to CP437) made at most `limit` characters long.
std::string shorten_name(std::string_view name, std::size_t limit = kMenuNameLength);

struct MenuName {
  std::string name;
  // The board whose menu name this one would have been, or npos; `name`
  // then carries a distinguishing suffix.
  std::size_t same_as = std::string::npos;
  std::string would_be;  // the menu name the two would have shared
};

// The menu names of boards with full names `names` (fitted to CP437), all
// different, in the same order.
std::vector<MenuName> unique_menu_names(const std::vector<std::string>& names,
                                        std::size_t limit = kMenuNameLength);

}  // namespace bbsdir::tools
