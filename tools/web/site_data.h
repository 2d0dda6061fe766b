// data.js: what the page's script works from, as one assignment to
// window.BBSDIR: the CP437 glyph table and case folding, the page-0 groups,
// every board's name bytes and category bits, the menu and selection kits.
// Cells are written as hex (glyph, then attribute), names as hex bytes, so no
// byte of a data file reaches the script as code or markup.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "formats/criteria.h"
#include "formats/init_file.h"
#include "tools/web/menu_kit.h"
#include "tools/web/selection_kit.h"

namespace bbsdir::web {

struct SiteData {
  const DirectoryTable& table;
  const MenuKit& menu;
  const std::array<std::optional<SelectionPageKit>, kSelectionPages>& selection;
  // Row 1's attribute on each category page as the browser shows it: the
  // blanks the marker's update leaves there.
  std::array<std::uint8_t, kSelectionPages> selection_park{};
};

std::string site_data_script(const SiteData& data);

}  // namespace bbsdir::web
