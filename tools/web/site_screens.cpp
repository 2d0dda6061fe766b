#include "tools/web/site_screens.h"

#include <algorithm>

#include "formats/data_file.h"
#include "formats/data_names.h"
#include "headless/headless_run.h"

namespace bbsdir::web {

namespace {

constexpr int kSpace = ' ';
constexpr int kEnter = '\r';
constexpr int kEsc = 27;
constexpr int kDown[] = {0, 0x50};
constexpr int kPgDn[] = {0, 0x51};

// A key script that remembers at which key wait each of its keys is read.
class Script {
 public:
  // Adds a key; returns the index of the wait that reads it.
  int key(int byte) {
    bytes_.push_back(byte);
    return waits_++;
  }
  int key(const int (&extended)[2]) {
    bytes_.insert(bytes_.end(), extended, extended + 2);
    return waits_++;
  }
  const std::vector<int>& bytes() const { return bytes_; }

 private:
  std::vector<int> bytes_;
  int waits_ = 0;
};

const Frame& wait_frame(const HeadlessRun& run, int wait) {
  static const Frame kBlank{};
  return wait < static_cast<int>(run.waits.size()) ? run.waits[wait] : kBlank;
}

// The boards in menu order: on each page, Enter opens the board under the
// marker, Space comes back, Down moves on (wrapping to the first slot after
// the last); PgDn then turns the page. A run covers a block of pages, so
// that the frames it keeps stay few however long the directory.
constexpr int kPagesPerRun = 40;

void capture_menu_and_details(const std::filesystem::path& folder, int boards, SiteScreens& out) {
  const int pages = (boards + kBoardsPerPage - 1) / kBoardsPerPage;
  for (int first_page = 0; first_page < std::max(pages, 1); first_page += kPagesPerRun) {
    Script script;
    const int intro = script.key(kSpace);
    for (int page = 0; page < first_page; ++page)
      script.key(kPgDn);
    std::vector<int> page_waits, detail_waits;
    const int last_page = std::min(pages, first_page + kPagesPerRun);
    for (int page = first_page; page < last_page; ++page) {
      const int entries = std::min(kBoardsPerPage, boards - page * kBoardsPerPage);
      for (int slot = 0; slot < entries; ++slot) {
        const int menu = script.key(kEnter);
        if (slot == 0) page_waits.push_back(menu);
        detail_waits.push_back(script.key(kSpace));
        script.key(kDown);
      }
      if (page + 1 < pages) script.key(kPgDn);
    }
    const HeadlessRun run = run_headless(folder, script.bytes());
    if (first_page == 0) out.intro = wait_frame(run, intro);
    for (int wait : page_waits)
      out.menu_pages.push_back(wait_frame(run, wait));
    for (int wait : detail_waits)
      out.details.push_back(wait_frame(run, wait));
  }
}

// S shows page 0, PgDn the next ones. A page whose file cannot be opened
// shows the missing-file screen and goes back to the menu on the next key,
// so the browser never reaches the pages after it: they show that screen too.
void capture_selection_pages(const std::filesystem::path& folder, SiteScreens& out) {
  Script script;
  script.key(kSpace);
  script.key('s');
  std::array<int, 3> waits{};
  for (int page = 0; page < 3; ++page)
    waits[page] = page < 2 ? script.key(kPgDn) : script.key(kEsc);
  const HeadlessRun run = run_headless(folder, script.bytes());
  const DataDirectory files(folder);
  int shown = 0;
  for (int page = 0; page < 3; ++page) {
    out.selection_pages[page] = wait_frame(run, waits[shown]);
    if (shown == page && files.open(page_file_name(page))) ++shown;
  }
}

}  // namespace

SiteScreens capture_screens(const std::filesystem::path& data_folder, int boards) {
  SiteScreens screens;
  capture_menu_and_details(data_folder, boards, screens);
  capture_selection_pages(data_folder, screens);
  Script farewell;
  farewell.key(kSpace);
  farewell.key(kEsc);
  screens.farewell = run_headless(data_folder, farewell.bytes()).final_screen;
  return screens;
}

}  // namespace bbsdir::web
