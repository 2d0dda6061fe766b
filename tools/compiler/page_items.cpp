/*
 * Reports the on-screen problems of a page's items as parse_page_items reads them. checked_items
 * wraps each parsed item with a name and a checked flag. check_page_items walks the items in file
 * order, counting markers and sending text and option items to their checks. A map from (column,
 * row) to the first option placed there catches options that share a place. check_page0_groups and
 * offered_bits work on the same items. readable writes a CP437 label in source-string notation for
 * messages.
 */
#include "tools/compiler/page_items.h"

#include <algorithm>
#include <array>
#include <map>

#include "console/screen.h"
#include "formats/screen_places.h"
#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

namespace {

// A right-column label of more characters than this reaches column 80 and wraps the cursor.
constexpr auto kLongestRightLabel = static_cast<std::size_t>(kColumns - option_label_column(1));

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

const char* column_name(int column) {
  return column == 0 ? "left" : "right";
}

void check_value(const CheckedItem& item, Diagnostics& diagnostics) {
  const std::string& text = item.second;
  // `digits` is the length of the leading run of digits. For "12ab" it is 2, so the
  // text-after-number warning applies. For "ab" it is 0.
  const auto digits = std::find_if_not(text.begin(), text.end(), is_digit) - text.begin();
  const std::uint32_t value = parse_option_value(text);
  // No number is tested before zero, so "ab" is reported as not a number rather than as 0.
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

void check_option(const CheckedItem& item,
                  std::map<std::pair<int, int>, const CheckedItem*>& places,
                  Diagnostics& diagnostics) {
  const int row = item.option_row();
  if (!item.option_on_grid()) {
    diagnostics.error(item.where, "option row " + std::to_string(row) + " is outside 1-25");
  } else {
    // try_emplace keeps the first option at a place, so each later option there is reported
    // against that first one. Row 3 in the left column and row 3 in the right are different keys.
    const auto [previous, fresh] = places.try_emplace({item.option_column(), row}, &item);
    if (!fresh)
      diagnostics.error(item.where, "option on row " + std::to_string(row) + " of the " +
                                        column_name(item.option_column()) +
                                        " column takes the place of " + previous->second->where);
  }
  check_value(item, diagnostics);
  // Only right-column labels are measured, against the room between the right label column and
  // column 80.
  if (item.option_column() == 1 && item.third.size() > kLongestRightLabel)
    diagnostics.error(item.where, "right-column label \"" + readable(item.third) + "\" is " +
                                      std::to_string(item.third.size()) +
                                      " characters and wraps past column 80");
}

void check_text(const CheckedItem& item, Diagnostics& diagnostics) {
  const int column = item.text_column();
  const int row = item.text_row();
  // Screen positions run 1-80 by 1-25; anything outside gets a warning, not an error.
  if (column < 1 || column > 80 || row < 1 || row > 25)
    diagnostics.warning(item.where, "text at column " + std::to_string(column) + ", row " +
                                        std::to_string(row) +
                                        " is off the screen; the browser writes it at the cursor");
}

}  // namespace

std::vector<CheckedItem> checked_items(const std::vector<std::string>& texts) {
  std::vector<CheckedItem> items;
  for (PageItem& item : parse_page_items(texts))
    items.push_back(CheckedItem{std::move(item), {}, true});
  return items;
}

void check_page_items(const std::vector<CheckedItem>& items, Diagnostics& diagnostics) {
  std::map<std::pair<int, int>, const CheckedItem*> places;
  int markers = 0;
  for (const CheckedItem& item : items) {
    // Markers are counted before the checked test, so markers that are not reported still set the
    // count for later ones.
    if (item.kind == PageItemKind::kMarker) ++markers;
    if (!item.checked) continue;
    switch (item.kind) {
      case PageItemKind::kMarker:
        if (markers > kLastSection)
          diagnostics.warning(item.where, "a third --options-- marker changes nothing");
        break;
      case PageItemKind::kCutShort:
        diagnostics.error(item.where, "item cut short: the file ends after " +
                                          std::to_string(item.strings) + " of its 3 strings");
        break;
      case PageItemKind::kText:
        check_text(item, diagnostics);
        break;
      case PageItemKind::kOption:
        check_option(item, places, diagnostics);
        break;
    }
  }
}

void check_page0_groups(const std::vector<CheckedItem>& items, Diagnostics& diagnostics) {
  constexpr std::uint32_t kNoGroup = 0xFC000000;  // bits 26-31
  for (const CheckedItem& item : items) {
    if (!item.checked || item.kind != PageItemKind::kOption) continue;
    if ((item.option_value() & kNoGroup) != 0)
      diagnostics.warning(item.where,
                          "bits 26-31 belong to no group of page 0: choosing the "
                          "option filters nothing");
  }
}

std::uint32_t offered_bits(const std::vector<CheckedItem>& items) {
  // The items are converted back to plain PageItems for the formats layer's function, which does
  // not know about names.
  return bbsdir::offered_bits(std::vector<PageItem>(items.begin(), items.end()));
}

std::string readable(const std::string& cp437) {
  return encode_source_string(SourceString{cp437, true, false},
                              EncodeContext{"\"", false, false, false});
}

}  // namespace bbsdir::tools
