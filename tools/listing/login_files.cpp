/*
 * Maps a board's detail text and a service index to a path under logins/, and tells whether a
 * given path could have come from that mapping. Both sides use plain_name, so a detail holding
 * anything but ASCII letters, digits, '-' and '_' gives the name "board".
 */
#include "tools/listing/login_files.h"

namespace bbsdir::tools {

namespace {

constexpr std::string_view kFolder = "logins/";
constexpr std::string_view kSuffix = ".ans";
constexpr std::string_view kNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

bool plain_name(std::string_view name) {
  // An empty name fails, as does any with a slash, dot or space, so no name can leave logins/ or
  // add a part to the suffix.
  return !name.empty() && name.find_first_not_of(kNameCharacters) == std::string_view::npos;
}

}  // namespace

std::string login_screen_path(const std::string& detail, std::size_t service_index) {
  const std::string name = plain_name(detail) ? detail : "board";
  // service_index counts from 0 while file numbers start at 2: index 0 gives "logins/BBS.ans" and
  // index 2 gives "logins/BBS.3.ans".
  if (service_index == 0) return std::string(kFolder) + name + std::string(kSuffix);
  return std::string(kFolder) + name + "." + std::to_string(service_index + 1) +
         std::string(kSuffix);
}

bool is_login_screen_path(std::string_view path) {
  if (!path.starts_with(kFolder) || !path.ends_with(kSuffix)) return false;
  std::string_view name = path.substr(kFolder.size());
  name.remove_suffix(kSuffix.size());
  // "<detail>" or "<detail>.<n>"
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view number = name.substr(dot + 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    name = name.substr(0, dot);
  }
  return plain_name(name);
}

}  // namespace bbsdir::tools
