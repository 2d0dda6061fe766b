/*
 * Maps the category names written in the board list to page bits, and maps bits back to names. The
 * constructor folds each option label of the three pages into a key, merges the values of the
 * options sharing that key page by page, and records each page's offered bits. resolve reads a
 * name as "pN:B", as a label, or as a label with a "pN:" prefix, and ORs the bits it finds into
 * the caller's PageBits. names_of goes the other way and falls back to "pN:B" where no single
 * label stands for a bit.
 */
#include "tools/compiler/categories.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "formats/data_names.h"
#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

namespace {

// An empty rest is false, so "p1:" with nothing after it is never read as a bit.
bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "pN:" with N a page number: the page, and the rest after the colon.
std::optional<int> page_prefix(std::string_view name, std::string_view& rest) {
  // Only one digit, 0 to 2, is accepted as the page, and 'P' counts as well as 'p'.
  if (name.size() < 3 || (name[0] != 'p' && name[0] != 'P') || name[1] < '0' || name[1] > '2' ||
      name[2] != ':')
    return std::nullopt;
  rest = name.substr(3);
  return name[1] - '0';
}

std::string bit_name(int page, int bit) {
  return "p" + std::to_string(page) + ":" + std::to_string(bit);
}

}  // namespace

std::string category_label_key(std::string_view label) {
  std::string folded(trim_blanks(label));
  for (char& c : folded)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

CategoryIndex::CategoryIndex(const std::array<std::vector<CheckedItem>, 3>& pages) {
  for (int page = 0; page < 3; ++page) {
    offered_[page] = offered_bits(pages[page]);
    for (const CheckedItem& item : pages[page]) {
      // The key is folded before the kind test; labels that are blank after trimming name nothing.
      const std::string key = category_label_key(item.third);
      if (item.kind != PageItemKind::kOption || key.empty()) continue;
      // Options on one page with the same folded label OR their values together. The stored text
      // is the last one seen.
      Label& label = labels_[key];
      label.text = trim_blanks(item.third);
      label.values[page] |= item.option_value();
    }
  }
}

bool CategoryIndex::resolve(const std::string& name, PageBits& bits, std::string& error,
                            std::string& warning) const {
  std::string_view rest;
  const std::optional<int> page = page_prefix(name, rest);
  if (page && all_digits(rest)) {
    // More than two digits becomes 99, so stoi never sees a long number. For example "p0:007"
    // gives 99 and the out-of-range error, and "p1:32" gives 32 and the same error.
    const int bit = rest.size() > 2 ? 99 : std::stoi(std::string(rest));
    if (bit > 31) {
      error = "bit " + std::string(rest) + " is not one of 0-31";
      return false;
    }
    // The bit is added even when no option offers it; that case is only a warning.
    bits[*page] |= 1u << bit;
    if ((offered_[*page] & (1u << bit)) == 0)
      warning = "page " + std::to_string(*page) + " bit " + std::to_string(bit) +
                " is offered by no option of " + page_file_name(*page);
    return true;
  }
  // When a prefix is followed by something other than digits, the rest is looked up as a label.
  // "p1:Games" therefore looks for "games" and accepts it only if page 1 has it.
  const auto found = labels_.find(category_label_key(page ? rest : std::string_view(name)));
  const std::string shown = "\"" + std::string(trim_blanks(name)) + "\"";
  if (found == labels_.end() || (page && !found->second.values.contains(*page))) {
    error = "no option " + std::string(page ? "of " + page_file_name(*page) + " " : "") +
            "is labelled " + shown;
    return false;
  }
  const auto& values = found->second.values;
  if (page) {
    bits[*page] |= values.at(*page);
  } else if (values.size() > 1) {
    error = shown +
            " is a label on more than one page; write pN:" + std::string(trim_blanks(name)) +
            " with the page N";
    return false;
  } else {
    bits[values.begin()->first] |= values.begin()->second;
  }
  return true;
}

std::vector<std::string> CategoryIndex::names_of(const PageBits& bits) const {
  std::vector<std::string> names;
  for (int page = 0; page < 3; ++page) {
    for (int bit = 0; bit < 32; ++bit) {
      const std::uint32_t mask = 1u << bit;
      if ((bits[page] & mask) == 0) continue;
      // A label qualifies only if it lives on exactly this page and gives exactly this one bit. A
      // label whose options give two bits names neither of them.
      const auto label = std::find_if(labels_.begin(), labels_.end(), [&](const auto& entry) {
        const auto& values = entry.second.values;
        return values.size() == 1 && values.begin()->first == page &&
               values.begin()->second == mask;
      });
      std::string_view ignored;
      // A label that reads like "p1:..." would be taken for a page prefix.
      const bool usable = label != labels_.end() && !page_prefix(label->second.text, ignored);
      names.push_back(usable ? label->second.text : bit_name(page, bit));
    }
  }
  return names;
}

}  // namespace bbsdir::tools
