// A selection page file read the way the browser reads it: items of three
// strings, with "--options--" markers moving on from free text (section 0) to
// the left (1) and the right (2) column of options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/diagnostics.h"

namespace bbsdir::tools {

enum class ItemKind { kText, kOption, kMarker, kCutShort };

struct PageItem {
  ItemKind kind = ItemKind::kText;
  int first_string = 0;              // index of the item's first string in the file
  int strings = 0;                   // how many strings it has (a cut-short item: fewer than 3)
  int section = 0;                   // the section it belongs to (for a marker, the one it starts)
  std::string first, second, third;  // the strings as the browser sees them
  std::string where;                 // how reports name the item
  bool checked = true;  // false: reports skip it (an item spelled out string by string)

  int option_column() const { return section - 1; }  // 0 left, 1 right
};

bool is_section_marker(const std::string& text);

// Splits the browser texts of a page file's strings into items.
std::vector<PageItem> parse_page_items(const std::vector<std::string>& texts);

// Reports what would go wrong on screen: items cut short, option rows off
// the grid, option values that are 0 or no number, labels wrapping past
// column 80, options sharing a place, text off the screen, extra markers.
void check_page_items(const std::vector<PageItem>& items, Diagnostics& diagnostics);

// The bits the options of a page offer (options on the grid only).
std::uint32_t offered_bits(const std::vector<PageItem>& items);

// The label as the source tree writes it, for messages.
std::string readable(const std::string& cp437);

}  // namespace bbsdir::tools
