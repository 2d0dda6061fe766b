// Which facet goes where on the selection pages. The importer's own choice
// can be changed with --layout FILE, one rule a line ('#' starts a comment):
//
//   group N FACET [keep VALUE, VALUE ...]   page-0 group N (0-5: bits 0-8,
//                                           9, 10-14, 15-18, 19, 20-25)
//   page N FACET [keep VALUE, VALUE ...]    page 1 or 2; the first rule for
//                                           a page replaces what it held,
//                                           more add facets below it
//   interest LABEL = WORD, WORD ...         an interest found by these
//   platform LABEL = WORD, WORD ...         (or platform) words in names
//                                           and descriptions
//
// FACET is region (or country), place (or state), software, connection,
// size, freshness, fee, networks, platforms, interests or none. "keep"
// names the values to offer, in order; the rest go to the group's "Other".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/composer/facets.h"

namespace bbsdir::tools {

struct FacetPlace {
  Facet facet = Facet::kNone;
  std::vector<std::string> keep;  // empty: the most common values
  std::string rule;               // "FILE:LINE" of the rule that put it here; "" by default
};

struct CategoryLayout {
  std::array<FacetPlace, 6> groups;              // page 0's groups
  std::array<std::vector<FacetPlace>, 2> pages;  // pages 1 and 2, top to bottom
  std::vector<Topic> interests;                  // built in, then the file's
  std::vector<Topic> platforms;                  // built in, then the file's
};

// Where an imported tree keeps a copy of the layout file import was given,
// so that a later recomposition of the tree (probe) places the facets the
// same way. A tree imported with the default layout has none.
inline constexpr const char* kLayoutCopyPath = "layout.txt";

// The importer's own layout: software, fee, connection, size, freshness and
// country on page 0 (software in the largest group, for the most packages to
// have an option of their own); the areas within countries and the
// countries page 0 has no room for, then networks, on page 1; platforms and
// interests on page 2.
CategoryLayout default_layout();

// The default changed by the rules of `text` (the file named `file`).
// Empty, with errors reported, when a rule is wrong.
std::optional<CategoryLayout> parse_layout(std::string_view text, const std::string& file,
                                           Diagnostics& diagnostics);

}  // namespace bbsdir::tools
