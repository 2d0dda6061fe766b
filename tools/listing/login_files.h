// Where a source tree keeps the login screens its boards sent when they were
// last called: one CP437 ANSI file a service, under logins/, named after
// the board's detail text. boards.json names each file (a service's
// check.login_screen); a name there may have been edited by hand, so a
// command reads only the files this rule could have made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bbsdir::tools {

// "logins/<detail>.ans" for a board's first service, "logins/<detail>.<n>.ans"
// for its n-th; a detail name that could leave the folder is not used.
std::string login_screen_path(const std::string& detail, std::size_t service_index);

// Whether `path` (relative to the tree) is one login_screen_path could give.
bool is_login_screen_path(std::string_view path);

}  // namespace bbsdir::tools
