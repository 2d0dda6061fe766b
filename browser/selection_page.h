// One category selection page: the free text and the options its page file
// places over the background M3, the arrows of the options chosen, the
// footers, and the grid of option values the selection screen navigates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "browser/outcome.h"
#include "browser/session.h"
#include "formats/page_file.h"

namespace bbsdir {

// How drawing a page went: drawn, or its file missing (after the
// missing-file screen and one key wait, which may have been interrupted).
struct PageDrawing {
  bool drawn = true;
  std::optional<Interrupt> interrupt;
};

// Draws page `page` and fills the grid.
PageDrawing draw_selection_page(Session& session, int page, OptionGrid& grid);

// True when the option at (column, row) shares a bit with wanted[page].
bool option_selected(const Session& session, int column, int row, int page, const OptionGrid& grid);

}  // namespace bbsdir
