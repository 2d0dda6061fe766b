// The facets a board can be chosen by, read from its structured fields: where
// it is (its country, and where the list says it, the area within the
// country), its software family, how to connect, its size by nodes, how
// fresh its entry is, whether calling costs, the networks it carries and the
// platforms and interests its name and description speak of.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/composer/imported_board.h"
#include "tools/composer/keyword_topics.h"

namespace bbsdir::tools {

enum class Facet {
  kNone,
  kRegion,
  kSoftware,
  kConnection,
  kSize,
  kFreshness,
  kFee,
  kNetworks,
  kInterests,
  kPlace,
  kPlatforms
};

// "region", "software", ...; "country" is taken for "region", "state" for
// "place", "platform" for "platforms".
std::optional<Facet> parse_facet(std::string_view name);
std::string facet_name(Facet facet);

// The heading of the facet's group on a selection page ("Region", ...).
std::string facet_title(Facet facet);
// The label of the option for the values a group has no room for.
std::string other_label(Facet facet);

// An ordered facet has fixed values in a fixed order (sizes, ages, fee) and
// never an "Other": a group too small for all keeps the first.
bool is_ordered(Facet facet);
// The values of an ordered facet, in their order.
std::vector<std::string> ordered_values(Facet facet);

struct FacetContext {
  std::string today;  // yyyy-mm-dd that freshness counts from (the edition date)
  std::vector<Topic> interests;
  std::vector<Topic> platforms;
};

// The values of `facet` that `board` carries (labels as shown), without repeats.
// For the place facet, the country of a board in a country without areas
// (place_areas.h gives the area of the others).
std::vector<std::string> facet_values(const ImportedBoard& board, Facet facet,
                                      const FacetContext& context);

// The software family of a software field: its words up to a version.
std::string software_family(std::string_view software);

// What two values of `facet` have to share to count as one option: their
// folded text, and for software, that without a trailing "BBS", so that
// "Mystic" and "Mystic BBS" are one package.
std::string value_key(Facet facet, std::string_view value);

}  // namespace bbsdir::tools
