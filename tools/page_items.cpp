/*
 * Splits a page file's strings into items the way the browser consumes them, then checks those
 * items for what would show wrongly on screen. parse_page_items tracks the section as markers
 * pass, so an item's kind follows from how many markers came before it. check_page_items walks the
 * items in file order and shares one map of taken option places, so a later option on the same row
 * and column is reported against the earlier one. offered_bits ORs together the values of the
 * options that land on the grid.
 */
#include "tools/page_items.h"

#include <algorithm>
#include <array>
#include <map>

#include "browser/selection.h"
#include "tools/source_text.h"

namespace bbsdir::tools {

namespace {

constexpr std::string_view kMarkerText = "--options--";
// Sections stop at 2, the right column; any further marker leaves the section there.
constexpr int kLastSection = 2;
constexpr int kGridRows = 25;
// A right-column label starts at column 45; from 36 characters on it runs past column 80.
constexpr std::size_t kLongestRightLabel = 35;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

const char* column_name(int column) {
  return column == 0 ? "left" : "right";
}

void check_value(const PageItem& item, Diagnostics& diagnostics) {
  const std::string& text = item.second;
  // Counts the leading digits: 2 for "12ab", which draws a warning naming the value
  // parse_option_value reads, and 0 for "ab", which is an error.
  const auto digits = std::find_if_not(text.begin(), text.end(), is_digit) - text.begin();
  const std::uint32_t value = parse_option_value(text);
  if (digits == 0) {
    diagnostics.error(item.where, "option value \"" + readable(text) + "\" is not a number");
  } else if (value == 0) {
    diagnostics.error(item.where,
                      "option value \"" + readable(text) + "\" is 0, which makes no option");
  } else if (static_cast<std::size_t>(digits) < text.size()) {
    diagnostics.warning(item.where, "option value \"" + readable(text) +
                                        "\" has text after its number; the browser reads " +
                                        std::to_string(value));
  }
}

void check_option(const PageItem& item, std::map<std::pair<int, int>, const PageItem*>& places,
                  Diagnostics& diagnostics) {
  const int row = parse_place_number(item.first);
  // An off-grid row is never entered in the map, so it cannot clash with another option.
  if (row < 1 || row > kGridRows) {
    diagnostics.error(item.where, "option row " + std::to_string(row) + " is outside 1-25");
  } else {
    // Keyed by (column, row): the first option keeps the place, and each later one is reported
    // with the first one's name.
    const auto [previous, fresh] = places.try_emplace({item.option_column(), row}, &item);
    if (!fresh)
      diagnostics.error(item.where, "option on row " + std::to_string(row) + " of the " +
                                        column_name(item.option_column()) +
                                        " column takes the place of " + previous->second->where);
  }
  // The value is checked even when the row is off the grid.
  check_value(item, diagnostics);
  if (item.option_column() == 1 && item.third.size() > kLongestRightLabel)
    diagnostics.error(item.where, "right-column label \"" + readable(item.third) + "\" is " +
                                      std::to_string(item.third.size()) +
                                      " characters and wraps past column 80");
}

void check_text(const PageItem& item, Diagnostics& diagnostics) {
  const int column = parse_place_number(item.first);
  const int row = parse_place_number(item.second);
  if (column < 1 || column > 80 || row < 1 || row > 25)
    diagnostics.warning(item.where, "text at column " + std::to_string(column) + ", row " +
                                        std::to_string(row) +
                                        " is off the screen; the browser writes it at the cursor");
}

}  // namespace

bool is_section_marker(const std::string& text) {
  return text.starts_with(kMarkerText);
}

std::vector<PageItem> parse_page_items(const std::vector<std::string>& texts) {
  std::vector<PageItem> items;
  int section = 0;
  const int count = static_cast<int>(texts.size());
  // i advances by each item's string count: one string for a marker, three for anything else, and
  // fewer for a cut-short item made from the file's last one or two strings.
  for (int i = 0; i < count;) {
    PageItem item;
    item.first_string = i;
    item.first = texts[i];
    if (is_section_marker(texts[i])) {
      section = std::min(section + 1, kLastSection);
      item.kind = ItemKind::kMarker;
      item.strings = 1;
    } else if (count - i < 3) {
      item.kind = ItemKind::kCutShort;
      item.strings = count - i;
      if (item.strings == 2) item.second = texts[i + 1];
    } else {
      // Items before the first marker are free text; items after it are options.
      item.kind = section == 0 ? ItemKind::kText : ItemKind::kOption;
      item.strings = 3;
      item.second = texts[i + 1];
      item.third = texts[i + 2];
    }
    // A marker already carries the section it starts, because section was raised above.
    item.section = section;
    i += item.strings;
    items.push_back(std::move(item));
  }
  return items;
}

void check_page_items(const std::vector<PageItem>& items, Diagnostics& diagnostics) {
  std::map<std::pair<int, int>, const PageItem*> places;
  int markers = 0;
  for (const PageItem& item : items) {
    // Counted before the checked test, so a skipped marker still counts towards a third one.
    if (item.kind == ItemKind::kMarker) ++markers;
    if (!item.checked) continue;
    switch (item.kind) {
      case ItemKind::kMarker:
        if (markers > kLastSection)
          diagnostics.warning(item.where, "a third --options-- marker changes nothing");
        break;
      case ItemKind::kCutShort:
        diagnostics.error(item.where, "item cut short: the file ends after " +
                                          std::to_string(item.strings) + " of its 3 strings");
        break;
      case ItemKind::kText:
        check_text(item, diagnostics);
        break;
      case ItemKind::kOption:
        check_option(item, places, diagnostics);
        break;
    }
  }
}

std::uint32_t offered_bits(const std::vector<PageItem>& items) {
  std::uint32_t bits = 0;
  for (const PageItem& item : items) {
    if (item.kind != ItemKind::kOption) continue;
    const int row = parse_place_number(item.first);
    // Uses the same row range as check_option, so off-grid options add no bits.
    if (row >= 1 && row <= kGridRows) bits |= parse_option_value(item.second);
  }
  return bits;
}

std::string readable(const std::string& cp437) {
  return encode_source_string(SourceString{cp437, true, false},
                              EncodeContext{"\"", false, false, false});
}

}  // namespace bbsdir::tools
