/*
 * Turns a selection page's unscrambled texts into items, using a parser that holds one pending
 * item, a section counter and a running string index. feed completes an item after one string when
 * that string is a marker, and after three strings otherwise; finish hands back any item the texts
 * ended inside as cut short. parse_page_items drives feed over every text and then finish once.
 * Places are read with 16-bit atoi arithmetic, option values with unsigned wrapping, and
 * offered_bits ORs the values of options on rows 1-25.
 */
#include "formats/page_file.h"

#include <algorithm>

namespace bbsdir {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// White space as the C library's isspace sees it in the "C" locale.
bool is_c_space(char c) {
  // '\t' to '\r' spans tab, line feed, vertical tab, form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int PageItem::text_column() const {
  return parse_place_number(first);
}
int PageItem::text_row() const {
  return parse_place_number(second);
}
int PageItem::option_row() const {
  return parse_place_number(first);
}
std::uint32_t PageItem::option_value() const {
  return parse_option_value(second);
}

bool is_section_marker(std::string_view text) {
  return text.starts_with(kSectionMarker);
}

std::optional<PageItem> PageItemParser::feed(std::string text) {
  PageItem& item = pending_;
  // Every string takes an index, whether it starts an item or joins a pending one.
  const int index = next_string_++;
  switch (item.strings) {
    case 0:
      item.first_string = index;
      item.first = std::move(text);
      item.strings = 1;
      if (!is_section_marker(item.first)) return std::nullopt;
      // The counter stops at kLastSection: markers met in sections 0, 1 and 2 move it to 1, 2 and
      // 2.
      section_ = std::min(section_ + 1, kLastSection);
      item.kind = PageItemKind::kMarker;
      break;
    case 1:
      item.second = std::move(text);
      item.strings = 2;
      return std::nullopt;
    default:
      item.third = std::move(text);
      item.strings = 3;
      // The kind follows the section current when the third string arrives; a marker never arrives
      // mid-item, so it is the section the item began in.
      item.kind = section_ == 0 ? PageItemKind::kText : PageItemKind::kOption;
      break;
  }
  item.section = section_;
  PageItem done = std::move(item);
  // The reset sends the next feed back to case 0, starting a new item.
  pending_ = PageItem{};
  return done;
}

std::optional<PageItem> PageItemParser::finish() {
  // Nothing is pending when the texts ended exactly on an item boundary.
  if (pending_.strings == 0) return std::nullopt;
  // The place or value may be the part that is missing, so the whole item
  // is dropped, even the strings of it that were read.
  PageItem cut = std::move(pending_);
  cut.kind = PageItemKind::kCutShort;
  cut.section = section_;
  pending_ = PageItem{};
  return cut;
}

std::vector<PageItem> parse_page_items(const std::vector<std::string>& texts) {
  std::vector<PageItem> items;
  PageItemParser parser;
  for (const std::string& text : texts) {
    if (auto item = parser.feed(text)) items.push_back(std::move(*item));
  }
  if (auto item = parser.finish()) items.push_back(std::move(*item));
  return items;
}

std::uint32_t parse_option_value(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) break;
    value = value * 10u + static_cast<std::uint32_t>(c - '0');  // wraps modulo 2^32
  }
  return value;
}

std::int16_t parse_place_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_c_space(text[i]))
    ++i;
  bool negative = false;
  // The sign is consumed either way; only '-' makes the number negative.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint16_t value = 0;  // 16-bit arithmetic, as the DOS library's int
  for (; i < text.size() && is_digit(text[i]); ++i) {
    // Digits past the 16-bit range wrap: "70000" gives 70000 - 65536 = 4464.
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  }
  // Negation also happens modulo 2^16: "-5" becomes 65531, which the cast below reads back as -5.
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  // Values from 32768 to 65535 turn negative, so "40000" gives -25536.
  return static_cast<std::int16_t>(value);
}

std::uint32_t offered_bits(const std::vector<PageItem>& items) {
  std::uint32_t bits = 0;
  for (const PageItem& item : items) {
    // option_on_grid takes the row from the first string, so an option off rows 1-25 adds no bits.
    if (item.kind == PageItemKind::kOption && item.option_on_grid()) bits |= item.option_value();
  }
  return bits;
}

}  // namespace bbsdir
