// Board categories by name: the labels of the options on the three
// selection pages, or "pN:B" for bit B of page N's bits.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/compiler/page_items.h"

namespace bbsdir::tools {

using PageBits = std::array<std::uint32_t, 3>;  // indexed by page

// What a label (CP437) is known by: names match labels without regard to
// case or surrounding blanks, so two labels with the same key are one name.
std::string category_label_key(std::string_view label);

class CategoryIndex {
 public:
  // From the items of pages 0, 1 and 2.
  explicit CategoryIndex(const std::array<std::vector<CheckedItem>, 3>& pages);

  // Adds the category `name` (CP437, as written in the board list) to `bits`.
  // Returns false with `error` set when it names nothing or is ambiguous;
  // sets `warning` for a bit no option offers.
  bool resolve(const std::string& name, PageBits& bits, std::string& error,
               std::string& warning) const;

  // The board-list names for `bits`: a label where one option offers exactly
  // that bit and its label is unique, otherwise "pN:B".
  std::vector<std::string> names_of(const PageBits& bits) const;

  std::uint32_t offered(int page) const { return offered_[page]; }

 private:
  struct Label {
    std::string text;                     // as on the page, blanks trimmed
    std::map<int, std::uint32_t> values;  // page -> the bits its options with this label give
  };
  std::map<std::string, Label> labels_;  // by folded label
  PageBits offered_{};
};

}  // namespace bbsdir::tools
