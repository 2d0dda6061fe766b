// What a page of the web edition shows, read in the browser, and how it
// compares with a frame of the headless browser.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "skip_unless_ci.h"
#include "web/devtools_session.h"

namespace bbsdir::web_testing {

struct ShownCell {
  std::string colour;  // computed CSS colour, "rgb(r, g, b)"
  std::string background;
};

struct ShownScreen {
  std::vector<std::string> rows;              // each row's text (UTF-8)
  std::vector<std::vector<ShownCell>> cells;  // each row's cells, one per character
};

// The screen whose element has `id` ("screen": the page's own).
ShownScreen read_screen(DevToolsSession& browser, const std::string& id = "screen");

// The VGA colour of a palette index as CSS computes it.
std::string vga_css(int index);

// Empty when the page shows the frame: every row's text, and the colours of
// every cell. Otherwise the first differences, one a line.
std::string differences(const Frame& frame, const ShownScreen& shown);

// A site made from a data folder, in a temporary folder that goes with it.
struct Site {
  Site(std::filesystem::path data_, std::filesystem::path root_)
      : data(std::move(data_)), root(std::move(root_)) {}
  ~Site();
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;
  std::string url(const std::string& file) const { return "file://" + (root / file).string(); }

  std::filesystem::path data;
  std::filesystem::path root;
};

// The web edition of the built sample directory (BBSDIR_BUILD/sample).
const Site& sample_site();

// Makes the web edition of `data` in a new temporary folder, with the web
// command's `options`.
std::unique_ptr<Site> make_site(const std::filesystem::path& data,
                                const std::vector<std::string>& options = {});

// Skips the calling test when the browser cannot run (fails it under CI).
#define SKIP_WITHOUT_BROWSER()                                                         \
  do {                                                                                 \
    if (!DevToolsSession::shared().failure().empty())                                  \
      SKIP_UNLESS_CI("no headless Chromium: " << DevToolsSession::shared().failure()); \
  } while (0)

}  // namespace bbsdir::web_testing
