// Places finer than the country, for the countries whose lists say them: the
// state of the United States (grouped by census division), the Canadian
// province (grouped by region), the Australian state or territory and the
// nation of the United Kingdom. A country's areas are few enough for a page
// to hold them all, so a reader after Seattle picks the area holding
// Washington.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::tools {

struct PlaceArea {
  int country = 0;          // index of the country, in the order pages show them
  int area = 0;             // index of the area within its country, in that order
  std::string member_code;  // "WA": the state or province the list named
};

// The country of a "City, State, Country" location: its last part, named one
// way. In a location of two parts ("Seattle, WA") the last part is a
// state's or province's postal code where it is one, as North American
// lists write them: "Los Angeles, CA" is in California, not Canada. A
// code two countries share (NT) names neither, but the United States' own
// (WA) are taken as theirs.
std::string country_of(std::string_view location);

// The area of a board at `location` ("City, State, Country", as the list
// writes it) in `country` (as country_of names it), when the location names
// a state, province or nation of a country that has areas.
std::optional<PlaceArea> place_area(std::string_view location, std::string_view country);

// Whether `country` (as country_of names it) is one that has areas.
bool country_has_areas(std::string_view country);

// "United States", ...: the heading of a country's areas.
std::string area_country_name(int country);
// How many countries have areas.
int area_country_count();

// The label of an area's option: its name, and after it the codes of the
// members boards were found in ("Pacific: OR WA") where the area has several
// members and the label fits in `width`; only the codes where it does not.
std::string area_label(int country, int area, const std::vector<std::string>& member_codes,
                       std::size_t width);

}  // namespace bbsdir::tools
