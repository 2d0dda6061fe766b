// The login screens the boards sent when they were last called, for their
// pages: `web --source TREE` reads the source tree the data folder was built
// from, its boards.json (the same boards, in the same order, as the data's
// records) and each board's captured screen there. What a board sent is
// hostile: it only ever reaches the page through the console model, as the
// cells it leaves on an 80 x 25 screen, like every other screen of the site.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "formats/init_file.h"

namespace bbsdir::web {

// The most bytes of a captured screen that are read: what a board sends
// past this is not shown.
inline constexpr std::size_t kMostLoginScreenBytes = 256 * 1024;

struct LoginScreen {
  Frame frame;      // the screen as the board left it
  std::string day;  // when it was sent: "13 Dec 2026", or "" when unknown
};

// What a terminal would show after receiving `bytes` (a CP437 ANSI stream):
// the last screen, once everything it sends has scrolled by.
Frame login_screen_frame(std::string_view bytes);

// By record index, the login screens of the boards that sent one (and
// whose file is there).
using LoginScreens = std::map<int, LoginScreen>;

// Empty, with `error` set, when the tree's boards.json cannot be read or
// does not list the data folder's boards.
std::optional<LoginScreens> load_login_screens(const std::filesystem::path& tree,
                                               const DirectoryTable& table, std::string& error);

}  // namespace bbsdir::web
