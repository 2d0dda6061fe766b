// The HTML pages of the web edition. Each is one screen with a title and a
// heading naming it, and works as a plain page: the names, options and key
// hints it shows are links to the pages they lead to. The page's script
// (site.js) adds the keys and the category filter.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "tools/web/screen_html.h"

namespace bbsdir::web {

constexpr const char* kSiteName = "BBS directory";

// What a page shows, for the script: body data-screen and data-index.
enum class PageKind { kIntro, kMenu, kBoard, kSelection, kEmpty, kFarewell };

struct PageSpec {
  PageKind kind = PageKind::kIntro;
  int index = 0;        // menu page, board record or selection page, from 0
  std::string title;    // UTF-8, unescaped
  std::string heading;  // UTF-8, unescaped
  std::string picture;  // a board's picture (file or address) for og:image, or empty
  const Frame* frame = nullptr;
  std::vector<CellLink> links;
  std::string address{};  // the page's own address for og:url, or empty
  // A board's login screen, shown below its detail screen, and what the
  // heading above it says.
  const Frame* login_screen = nullptr;
  std::string login_heading{};  // UTF-8, unescaped
};

std::string page_html(const PageSpec& spec);

// File names of the pages.
std::string menu_page_file(int page);       // "menu-1.html" for page 0
std::string board_page_file(int record);    // "board-7.html"
std::string selection_page_file(int page);  // "select-1.html" for page 0

// A CP437 name as UTF-8 text.
std::string cp437_text(const std::string& bytes);

}  // namespace bbsdir::web
