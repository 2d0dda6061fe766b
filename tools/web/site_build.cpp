/*
 * Builds every file of the web edition in memory from a data folder. It reads the directory table
 * and, when a source tree is given, the boards' login screens, then captures all screens. Each
 * screen becomes a page: a PageSpec is filled in and page_html renders it, with CellLinks that
 * turn names, options and key hints into links. Pictures are drawn on their own thread into a
 * separate map while the pages are made. They are merged in only after the pages, data.js and the
 * assets are in place, and a failed picture makes the whole build return empty.
 */
#include "tools/web/site_build.h"

#include <algorithm>
#include <future>

#include "formats/criteria.h"
#include "formats/data_names.h"
#include "formats/init_file.h"
#include "formats/screen_places.h"
#include "tools/web/login_screens.h"
#include "tools/web/menu_kit.h"
#include "tools/web/selection_kit.h"
#include "tools/web/service_links.h"
#include "tools/web/site_assets.h"
#include "tools/web/site_data.h"
#include "tools/web/site_pages.h"
#include "tools/web/site_pictures.h"
#include "tools/web/site_screens.h"

namespace bbsdir::web {

namespace {

constexpr const char* kFarewellFile = "farewell.html";
constexpr const char* kEmptyFile = "empty.html";
constexpr const char* kMenuHref = "menu-1.html";

void append(std::vector<CellLink>& links, std::vector<CellLink> more) {
  links.insert(links.end(), more.begin(), more.end());
}

// The action hint every menu shows: S and Esc.
void link_menu_actions(const Frame& frame, std::vector<CellLink>& links) {
  // The S hint leads to the first category page, select-1.html, and Esc leads to the farewell
  // page; both hints are looked for anywhere on the frame.
  append(links, link_text_anywhere(frame, "S to select categories", selection_page_file(0)));
  append(links, link_text_anywhere(frame, "ESC to exit the program", kFarewellFile));
}

// `page` counts from 0, so page 0 of 3 reads "page 1 of 3".
std::string page_count_text(int page, int pages) {
  return "page " + std::to_string(page + 1) + " of " + std::to_string(pages);
}

void add_menu_pages(const SiteScreens& screens, const DirectoryTable& table, SiteFiles& files) {
  // There is one menu page for each captured menu frame.
  const int pages = static_cast<int>(screens.menu_pages.size());
  for (int page = 0; page < pages; ++page) {
    const Frame& frame = screens.menu_pages[page];
    PageSpec spec{PageKind::kMenu,
                  page,
                  "Menu, " + page_count_text(page, pages) + " · " + kSiteName,
                  "Menu of boards, " + page_count_text(page, pages),
                  "",
                  &frame,
                  {}};
    // `first` is the record shown in slot 0 of this page. Only the last page can hold fewer than
    // kBoardsPerPage boards, so `entries` is clipped to the boards that remain.
    const int first = page * kBoardsPerPage;
    const int entries = std::min(kBoardsPerPage, table.count() - first);
    for (int slot = 0; slot < entries; ++slot) {
      // A slot's link runs from its marker to 33 columns past the start of its name, cut off at
      // the screen's last column.
      const int last = std::min(kColumns, slot_name_column(slot) + 33);
      // The id is keyed by the slot on the page, while the href names the board record `first +
      // slot`.
      spec.links.push_back(CellLink{slot_row(slot), slot_marker_column(slot), last,
                                    board_page_file(first + slot), "slot:" + std::to_string(slot)});
    }
    // PG DN is linked only when a later page exists and PG UP only when an earlier one does; both
    // are looked for on row 23 only.
    if (page + 1 < pages)
      append(spec.links, link_text(frame, 23, "PG DN", menu_page_file(page + 1)));
    if (page > 0) append(spec.links, link_text(frame, 23, "PG UP", menu_page_file(page - 1)));
    link_menu_actions(frame, spec.links);
    files[menu_page_file(page)] = page_html(spec);
  }
}

// The screen each board's picture shows: its login screen where it sent
// one, as that is what a caller would meet, else its detail screen.
std::vector<const Frame*> pictured_screens(const SiteScreens& screens, const LoginScreens& logins) {
  std::vector<const Frame*> frames;
  frames.reserve(screens.details.size());
  for (const Frame& detail : screens.details) {
    // frames.size() is the index of the detail being visited, because one entry is pushed per
    // detail, and login screens are keyed by that record index.
    const auto login = logins.find(static_cast<int>(frames.size()));
    frames.push_back(login != logins.end() ? &login->second.frame : &detail);
  }
  return frames;
}

std::string login_heading(const LoginScreen& login) {
  // The day is added after a comma only when it is known.
  return "Login screen at the last check" + (login.day.empty() ? "" : ", " + login.day);
}

void add_board_pages(const SiteScreens& screens, const DirectoryTable& table,
                     const LoginScreens& logins, const std::vector<const Frame*>& pictured,
                     const SiteOptions& options, SiteFiles& files) {
  // The names come from the same frames add_pictures draws, and each name is derived from the
  // frame's contents, so every og:image names the file actually written.
  const std::vector<std::string> pictures = picture_files(pictured);
  for (int record = 0; record < table.count(); ++record) {
    const Frame& frame = screens.details[record];
    const std::string name = cp437_text(table.records[record].name);
    PageSpec spec{PageKind::kBoard,
                  record,
                  name + " · " + kSiteName,
                  "Board details: " + name,
                  options.pictures ? options.base_url + pictures[record] : "",
                  &frame,
                  {}};
    // og:url is set only when base_url is set. Without it the picture path above also stays
    // relative.
    if (!options.base_url.empty()) spec.address = options.base_url + board_page_file(record);
    append(spec.links, service_links(frame));
    // The return hint leads to the menu page that lists this record: record / kBoardsPerPage.
    append(spec.links, link_text_anywhere(frame, "Press any key to return to menu.",
                                          menu_page_file(record / kBoardsPerPage)));
    // When the board has a login screen, it is shown below the detail screen under its own
    // heading.
    if (const auto login = logins.find(record); login != logins.end()) {
      spec.login_screen = &login->second.frame;
      spec.login_heading = login_heading(login->second);
    }
    files[board_page_file(record)] = page_html(spec);
  }
}

void add_selection_pages(const SiteScreens& screens,
                         const std::array<std::optional<SelectionPageKit>, kSelectionPages>& kit,
                         SiteFiles& files) {
  for (int page = 0; page < kSelectionPages; ++page) {
    const Frame& frame = screens.selection_pages[page];
    PageSpec spec{PageKind::kSelection,
                  page,
                  "Categories, " + page_count_text(page, kSelectionPages) + " · " + kSiteName,
                  "Choose categories, " + page_count_text(page, kSelectionPages),
                  "",
                  &frame,
                  {}};
    // A page with no kit gets no option links, only its key hints.
    if (kit[page]) {
      for (int column = 0; column < 2; ++column) {
        for (int row = 1; row <= kRows; ++row) {
          // A grid value of 0 means that column and row hold no option.
          if (kit[page]->grid.at(column, row) == 0) continue;
          const std::string key = std::to_string(column) + ":" + std::to_string(row);
          spec.links.push_back(CellLink{
              row, option_marker_column(column), option_last_column(column),
              "#option-" + std::to_string(column) + "-" + std::to_string(row), "option:" + key});
        }
      }
    }
    if (page + 1 < kSelectionPages)
      append(spec.links,
             link_text_anywhere(frame, "PG DN - Next Page", selection_page_file(page + 1)));
    if (page > 0)
      append(spec.links,
             link_text_anywhere(frame, "PG UP - Previous Page", selection_page_file(page - 1)));
    // Return, Esc and any key all lead back to the first menu page.
    append(spec.links, link_text_anywhere(frame, "RETURN - Exit", kMenuHref));
    append(spec.links, link_text_anywhere(frame, "ESC - Select All and Exit", kMenuHref));
    append(spec.links,
           link_text_anywhere(frame, "Press any key to return to main menu.", kMenuHref));
    files[selection_page_file(page)] = page_html(spec);
  }
}

}  // namespace

std::optional<SiteFiles> build_site(const std::filesystem::path& data_folder,
                                    const SiteOptions& options, std::string& error) {
  std::optional<DirectoryTable> table;
  // `table` is set only when init loads, so a missing or unreadable init ends the build with the
  // message below.
  if (auto init = load_init(DataDirectory(data_folder)))
    table = DirectoryTable{std::move(init->records)};
  if (!table) {
    error = (data_folder / kInitName).string() + ": error: cannot be read";
    return std::nullopt;
  }
  LoginScreens logins;
  if (options.source_tree) {
    // load_login_screens sets `error` itself on failure.
    auto loaded = load_login_screens(*options.source_tree, *table, error);
    if (!loaded) return std::nullopt;
    logins = std::move(*loaded);
  }
  const SiteScreens screens = capture_screens(data_folder, table->count());
  // The pictures take longest: they are drawn while the pages are made.
  SiteFiles pictures;
  std::string picture_error;
  std::future<bool> pictures_drawn;
  // `pictured` has one frame per detail screen. add_pictures reads it on the other thread, so it
  // stays unchanged until get().
  const std::vector<const Frame*> pictured = pictured_screens(screens, logins);
  if (options.pictures) {
    pictures_drawn = std::async(std::launch::async, [&] {
      return add_pictures(pictured, options.earlier_site, pictures, picture_error);
    });
  }
  const MenuKit menu = make_menu_kit(data_folder, table->count());
  const auto selection = make_selection_kit(data_folder);

  SiteFiles files;
  // With no boards, the intro leads to empty.html instead of the first menu page.
  const bool no_boards = table->count() == 0;
  PageSpec intro{PageKind::kIntro, 0, kSiteName, std::string(kSiteName) + ": introduction", "",
                 &screens.intro,   {}};
  append(intro.links, link_text_anywhere(screens.intro, "Press any key to continue.",
                                         no_boards ? kEmptyFile : kMenuHref));
  files["index.html"] = page_html(intro);
  add_menu_pages(screens, *table, files);
  add_board_pages(screens, *table, logins, pictured, options, files);
  add_selection_pages(screens, selection, files);

  PageSpec empty{PageKind::kEmpty,
                 0,
                 std::string("No board selected · ") + kSiteName,
                 "Selection criteria too strict: no board selected",
                 "",
                 &menu.empty_selection,
                 {}};
  link_menu_actions(menu.empty_selection, empty.links);
  files[kEmptyFile] = page_html(empty);
  PageSpec farewell{PageKind::kFarewell, 0, std::string("Farewell · ") + kSiteName, "Farewell", "",
                    &screens.farewell,   {}};
  files[kFarewellFile] = page_html(farewell);

  // selection_park starts zeroed and is then filled from row 1, column 1's attribute on each
  // category page.
  SiteData data{*table, menu, selection, {}};
  for (int page = 0; page < kSelectionPages; ++page)
    data.selection_park[page] = screens.selection_pages[page].at(1, 1).attribute;
  files["data.js"] = site_data_script(data);
  add_site_assets(files);
  // valid() is false when pictures are off. get() waits for the drawing thread, so a picture error
  // is reported only after all pages are built.
  if (pictures_drawn.valid() && !pictures_drawn.get()) {
    error = picture_error;
    return std::nullopt;
  }
  // map::merge moves each picture in. A name already in `files` keeps its value there.
  files.merge(pictures);
  return files;
}

}  // namespace bbsdir::web
