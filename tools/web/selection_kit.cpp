#include "tools/web/selection_kit.h"

#include "browser/selection_page.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "headless/headless_frontend.h"

namespace bbsdir {

namespace {

// The page drawn by the browser with `wanted` chosen on it; empty when its
// file is missing (the browser then waits for a key, which never comes here).
std::optional<Frame> drawn_page(const std::filesystem::path& folder, int page, std::uint32_t wanted,
                                OptionGrid& grid) {
  HeadlessFrontend frontend{{}};
  PcConsole console(frontend);
  Session session(console, DataDirectory(folder));
  session.criteria.wanted[page] = wanted;
  if (!draw_selection_page(session, page, grid).drawn) return std::nullopt;
  return console.screen().frame();
}

}  // namespace

std::array<std::optional<SelectionPageKit>, kSelectionPages> make_selection_kit(
    const std::filesystem::path& folder) {
  std::array<std::optional<SelectionPageKit>, kSelectionPages> kit;
  for (int page = 0; page < kSelectionPages; ++page) {
    SelectionPageKit page_kit;
    OptionGrid grid_all;
    const auto none = drawn_page(folder, page, 0, page_kit.grid);
    const auto all = drawn_page(folder, page, 0xFFFFFFFFu, grid_all);
    if (!none || !all) continue;
    page_kit.none_chosen = *none;
    page_kit.all_chosen = *all;
    kit[page] = page_kit;
  }
  return kit;
}

}  // namespace bbsdir
