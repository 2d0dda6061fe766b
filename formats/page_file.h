// Selection page files: scrambled string files whose strings (each read into
// a 40-byte buffer) form items. A section counter starts at 0; a string whose
// first 11 characters are "--options--" (anything may follow) is a marker
// item of its own and moves the section on, to 2 at most. Every other item is
// three strings: in section 0 free text (column, row, text); in sections 1
// and 2 an option of the left or right column (row, value, label). Only the
// first string of an item is ever taken as a marker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bbsdir {

constexpr int kPageRows = 25;    // options sit on screen rows 1-25
constexpr int kLastSection = 2;  // section 1 fills the left column, section 2 the right
constexpr std::string_view kSectionMarker = "--options--";

enum class PageItemKind {
  kText,      // free text: column, row, text
  kOption,    // an option: row, value, label
  kMarker,    // "--options--": the next section starts
  kCutShort,  // the file ends inside the item; nothing of it is shown
};

struct PageItem {
  PageItemKind kind = PageItemKind::kText;
  int first_string = 0;  // index of the item's first string in the file
  int strings = 0;       // how many strings it has (a cut-short item: fewer than 3)
  int section = 0;       // the section it belongs to (for a marker, the one it starts)
  std::string first, second, third;

  int option_column() const { return section - 1; }  // 0 left, 1 right
  // Free text's place, or an option's row and value, as a reader takes them.
  int text_column() const;
  int text_row() const;
  int option_row() const;
  std::uint32_t option_value() const;
  // An option whose row is off rows 1-25 has no cell to hold its value.
  bool option_on_grid() const { return option_row() >= 1 && option_row() <= kPageRows; }
};

// Builds items from a page file's texts (unscrambled, each cut to the page
// buffer) one text at a time, so a reader needs no more than one item in hand.
class PageItemParser {
 public:
  // Takes the next text; returns the item it completes, if it completes one.
  std::optional<PageItem> feed(std::string text);
  // The texts have ended: returns the item they ended inside, if any.
  std::optional<PageItem> finish();

 private:
  PageItem pending_;
  int section_ = 0;
  int next_string_ = 0;
};

// True for a string that starts with "--options--".
bool is_section_marker(std::string_view text);

// Splits a page file's texts (unscrambled, each cut to the page buffer) into
// items.
std::vector<PageItem> parse_page_items(const std::vector<std::string>& texts);

// The decimal number of the text's leading digits, modulo 2^32; 0 when it
// does not start with a digit.
std::uint32_t parse_option_value(std::string_view text);

// A column or row number as the page files write it: leading white space, an
// optional sign and decimal digits, read like the 16-bit C library's atoi
// (no digits gives 0, and the number wraps to a signed 16-bit value).
std::int16_t parse_place_number(std::string_view text);

// The bits the options of a page offer (options on the grid only).
std::uint32_t offered_bits(const std::vector<PageItem>& items);

}  // namespace bbsdir
