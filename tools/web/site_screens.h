// The screens of the web edition, taken from the browser itself: the whole
// program runs headless on the data folder with a key script that visits
// every screen, and each screen is the frame found at a key wait.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "console/screen.h"
#include "formats/screen_places.h"

namespace bbsdir::web {

constexpr int kBoardsPerPage = kSlotsPerPage;  // the menu's page

struct SiteScreens {
  Frame intro;
  std::vector<Frame> menu_pages;         // the menu page by page, the marker on its first board
  std::vector<Frame> details;            // each board's detail screen, by record index
  std::array<Frame, 3> selection_pages;  // as the S key shows page 0 and PgDn the others
  Frame farewell;
};

// Runs the browser on `data_folder`, whose `init` holds `boards` records.
SiteScreens capture_screens(const std::filesystem::path& data_folder, int boards);

}  // namespace bbsdir::web
