#include "tools/listing/place_areas.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

// A state, province or nation: its postal code and the names lists write it by.
struct Member {
  const char* code;
  std::initializer_list<const char*> names;
};

struct Area {
  const char* name;
  std::initializer_list<Member> members;
};

struct CountryAreas {
  const char* country;                      // as country_of writes it
  std::initializer_list<const char*> also;  // other names country_of leaves as they are
  std::initializer_list<Area> areas;
};

// The United States by census division: nine areas, none larger than nine
// states, so a page holds every one with the codes of its states.
const CountryAreas kCountries[] = {
    {"United States",
     {},
     {{"New England",
       {{"CT", {"Connecticut"}},
        {"MA", {"Massachusetts"}},
        {"ME", {"Maine"}},
        {"NH", {"New Hampshire"}},
        {"RI", {"Rhode Island"}},
        {"VT", {"Vermont"}}}},
      {"Middle Atlantic", {{"NJ", {"New Jersey"}}, {"NY", {"New York"}}, {"PA", {"Pennsylvania"}}}},
      {"East North Central",
       {{"IL", {"Illinois"}},
        {"IN", {"Indiana"}},
        {"MI", {"Michigan"}},
        {"OH", {"Ohio"}},
        {"WI", {"Wisconsin"}}}},
      {"West North Central",
       {{"IA", {"Iowa"}},
        {"KS", {"Kansas"}},
        {"MN", {"Minnesota"}},
        {"MO", {"Missouri"}},
        {"ND", {"North Dakota"}},
        {"NE", {"Nebraska"}},
        {"SD", {"South Dakota"}}}},
      {"South Atlantic",
       {{"DC", {"District of Columbia", "Washington DC", "Washington D.C.", "D.C."}},
        {"DE", {"Delaware"}},
        {"FL", {"Florida"}},
        {"GA", {"Georgia"}},
        {"MD", {"Maryland"}},
        {"NC", {"North Carolina"}},
        {"SC", {"South Carolina"}},
        {"VA", {"Virginia"}},
        {"WV", {"West Virginia"}}}},
      {"East South Central",
       {{"AL", {"Alabama"}}, {"KY", {"Kentucky"}}, {"MS", {"Mississippi"}}, {"TN", {"Tennessee"}}}},
      {"West South Central",
       {{"AR", {"Arkansas"}}, {"LA", {"Louisiana"}}, {"OK", {"Oklahoma"}}, {"TX", {"Texas"}}}},
      {"Mountain",
       {{"AZ", {"Arizona"}},
        {"CO", {"Colorado"}},
        {"ID", {"Idaho"}},
        {"MT", {"Montana"}},
        {"NM", {"New Mexico"}},
        {"NV", {"Nevada"}},
        {"UT", {"Utah"}},
        {"WY", {"Wyoming"}}}},
      {"Pacific",
       {{"AK", {"Alaska"}},
        {"CA", {"California"}},
        {"HI", {"Hawaii"}},
        {"OR", {"Oregon"}},
        {"WA", {"Washington"}}}}}},
    {"Canada",
     {},
     {{"Atlantic",
       {{"NB", {"New Brunswick"}},
        {"NL", {"Newfoundland and Labrador", "Newfoundland", "NF"}},
        {"NS", {"Nova Scotia"}},
        {"PE", {"Prince Edward Island", "PEI"}}}},
      {"Quebec", {{"QC", {"Quebec", "Qu\u00e9bec", "PQ"}}}},
      {"Ontario", {{"ON", {"Ontario"}}}},
      {"Prairies", {{"AB", {"Alberta"}}, {"MB", {"Manitoba"}}, {"SK", {"Saskatchewan"}}}},
      {"British Columbia", {{"BC", {"British Columbia"}}}},
      {"North",
       {{"NT", {"Northwest Territories"}},
        {"NU", {"Nunavut"}},
        {"YT", {"Yukon", "Yukon Territory"}}}}}},
    {"Australia",
     {},
     {{"New South Wales", {{"NSW", {"New South Wales"}}}},
      {"Victoria", {{"VIC", {"Victoria"}}}},
      {"Queensland", {{"QLD", {"Queensland"}}}},
      {"South Australia", {{"SA", {"South Australia"}}}},
      {"Western Australia", {{"WA", {"Western Australia"}}}},
      {"Tasmania", {{"TAS", {"Tasmania"}}}},
      {"Northern Territory", {{"NT", {"Northern Territory"}}}},
      {"Australian Capital Territory", {{"ACT", {"Australian Capital Territory"}}}}}},
    // A nation named alone ("Belfast, Northern Ireland") is its own country
    // to country_of; "Leeds, England" is already the United Kingdom.
    {"United Kingdom",
     {"Northern Ireland"},
     {{"England", {{"", {"England"}}}},
      {"Scotland", {{"", {"Scotland"}}}},
      {"Wales", {{"", {"Wales"}}}},
      {"Northern Ireland", {{"", {"Northern Ireland", "NI"}}}}}},
};

bool has_digit(std::string_view word) {
  return std::any_of(word.begin(), word.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A location part without a trailing postal code: "WA 98101" -> "wa".
std::string folded_place(std::string_view part) {
  std::string text = clean_text(part);
  while (true) {
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string::npos || !has_digit(std::string_view(text).substr(blank + 1))) break;
    text.resize(blank);
  }
  return fold_case(text);
}

bool names_member(const std::string& place, const Member& member) {
  if (*member.code && equals_folded(place, member.code)) return true;
  return std::any_of(member.names.begin(), member.names.end(),
                     [&](const char* name) { return equals_folded(place, name); });
}

std::vector<std::string> location_parts(std::string_view location) {
  std::vector<std::string> parts;
  for (std::string_view written : comma_parts(location))
    if (std::string part = folded_place(written); !part.empty()) parts.push_back(std::move(part));
  return parts;
}

int country_index(std::string_view country) {
  const std::string folded = fold_case(country);
  for (std::size_t c = 0; c < std::size(kCountries); ++c) {
    if (equals_folded(folded, kCountries[c].country)) return static_cast<int>(c);
    for (const char* name : kCountries[c].also)
      if (equals_folded(folded, name)) return static_cast<int>(c);
  }
  return -1;
}

const Area& area_at(int country, int area) {
  return *(kCountries[country].areas.begin() + area);
}

// The country whose state or province has the postal code that ends a
// location of two parts; "" when it has another number of parts, or the
// code is none or is shared by two countries other than the United States.
std::string country_of_code(const std::string& location) {
  if (std::count(location.begin(), location.end(), ',') != 1) return "";
  const std::vector<std::string> parts = location_parts(location);
  if (parts.size() != 2) return "";
  std::vector<const char*> found;
  for (const CountryAreas& country : kCountries)
    for (const Area& area : country.areas)
      for (const Member& member : area.members)
        if (*member.code && equals_folded(parts[1], member.code)) found.push_back(country.country);
  if (found.size() == 1) return found[0];
  // Only the United States comes first in the table: its codes win.
  if (found.size() > 1 && found[0] == kCountries[0].country) return found[0];
  return "";
}

}  // namespace

std::string country_of(std::string_view location) {
  const std::string text = clean_text(location);
  const std::size_t comma = text.rfind(',');
  std::string country = clean_text(comma == std::string::npos ? text : text.substr(comma + 1));
  // Several ways of writing the same country in one list would split its boards.
  static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
      {"usa", "United States"},
      {"us", "United States"},
      {"u.s.a.", "United States"},
      {"u.s.", "United States"},
      {"united states", "United States"},
      {"united states of america", "United States"},
      {"america", "United States"},
      {"uk", "United Kingdom"},
      {"u.k.", "United Kingdom"},
      {"great britain", "United Kingdom"},
      {"england", "United Kingdom"},
      {"scotland", "United Kingdom"},
      {"wales", "United Kingdom"},
      {"united kingdom", "United Kingdom"},
      {"ca", "Canada"},
      {"canada", "Canada"},
      {"au", "Australia"},
      {"australia", "Australia"},
      {"de", "Germany"},
      {"deutschland", "Germany"},
      {"nl", "Netherlands"},
      {"the netherlands", "Netherlands"},
  };
  if (const std::string coded = country_of_code(text); !coded.empty()) return coded;
  for (const auto& [alias, name] : kAliases)
    if (equals_folded(alias, country)) return std::string(name);
  // A location of one part is a place, not a country, unless it is a known one.
  return comma == std::string::npos ? "" : country;
}

std::optional<PlaceArea> place_area(std::string_view location, std::string_view country) {
  const int c = country_index(country);
  if (c < 0) return std::nullopt;
  // The finest part comes first, so the state is looked for from the country
  // back: "Washington, DC, USA" is in DC, not in Washington state.
  const std::vector<std::string> parts = location_parts(location);
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    int a = 0;
    for (const Area& area : kCountries[c].areas) {
      for (const Member& member : area.members)
        if (names_member(*part, member)) return PlaceArea{c, a, member.code};
      ++a;
    }
  }
  return std::nullopt;
}

bool country_has_areas(std::string_view country) {
  return country_index(country) >= 0;
}

std::string area_country_name(int country) {
  return kCountries[country].country;
}

int area_country_count() {
  return static_cast<int>(std::size(kCountries));
}

std::string area_label(int country, int area, const std::vector<std::string>& member_codes,
                       std::size_t width) {
  const Area& named = area_at(country, area);
  if (named.members.size() < 2) return named.name;
  std::vector<std::string> codes = member_codes;
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::string joined;
  for (const std::string& code : codes)
    joined += (joined.empty() ? "" : " ") + code;
  const std::string label = std::string(named.name) + ": " + joined;
  return label.size() <= width ? label : joined;
}

}  // namespace bbsdir::tools
