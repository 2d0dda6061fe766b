// Reports on a selection page file's items, as the browser parses them
// (see formats/page_file.h): what would go wrong on screen, named by where
// each item stands in the file or the source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/page_file.h"
#include "tools/base/diagnostics.h"

namespace bbsdir::tools {

struct CheckedItem : PageItem {
  std::string where;    // how reports name the item
  bool checked = true;  // false: reports skip it (an item spelled out string by string)
};

// The browser's items of a page file's texts, each ready to be named.
std::vector<CheckedItem> checked_items(const std::vector<std::string>& texts);

// Reports what would go wrong on screen: items cut short, option rows off
// the grid, option values that are 0 or no number, labels wrapping past
// column 80, options sharing a place, text off the screen, extra markers.
void check_page_items(const std::vector<CheckedItem>& items, Diagnostics& diagnostics);

// Warns of page-0 options whose bits (26-31) belong to no group: choosing
// them filters nothing.
void check_page0_groups(const std::vector<CheckedItem>& items, Diagnostics& diagnostics);

// The bits the options of a page offer (options on the grid only).
std::uint32_t offered_bits(const std::vector<CheckedItem>& items);

// The label as the source tree writes it, for messages.
std::string readable(const std::string& cp437);

}  // namespace bbsdir::tools
