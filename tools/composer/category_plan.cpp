#include "tools/composer/category_plan.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "formats/criteria.h"
#include "tools/composer/name_shortening.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/last_check.h"
#include "tools/listing/place_areas.h"

namespace bbsdir::tools {

namespace {

// Packages run by fewer boards share "Other software", unless that would
// leave "Other" larger than the largest package's option.
constexpr int kFewestBoardsForOwnOption = 2;

struct ValueCount {
  std::string label;  // as first seen
  int boards = 0;
};

// Each board's values of `facet`, by key, and the count of boards per value.
struct FacetCensus {
  std::vector<std::vector<std::string>> board_values;  // keys (value_key)
  std::map<std::string, ValueCount> counts;            // by key
};

// Values whose label would come out blank (nothing but characters CP437
// lacks, controls or blanks) are no option: a label is how boards.txt names it.
FacetCensus take_census(const std::vector<ImportedBoard>& boards, Facet facet,
                        const FacetContext& context,
                        const std::function<bool(const std::string&)>& wanted) {
  FacetCensus census;
  census.board_values.reserve(boards.size());
  for (const ImportedBoard& board : boards) {
    std::vector<std::string> keys;
    for (const std::string& value : facet_values(board, facet, context)) {
      if (!wanted(value)) continue;
      const std::string key = value_key(facet, value);
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
      keys.push_back(key);
      ValueCount& count = census.counts[key];
      if (count.label.empty()) count.label = value;
      ++count.boards;
    }
    census.board_values.push_back(std::move(keys));
  }
  return census;
}

// The keys to offer, in the order shown, and whether an "Other" follows them.
struct Choice {
  std::vector<std::string> values;
  bool other = false;
  int left_without = 0;  // boards whose values found no room, "Other" being too large
};

int boards_of(const FacetCensus& census, const std::vector<std::string>& keys, std::size_t from) {
  int boards = 0;
  for (std::size_t i = from; i < keys.size(); ++i)
    boards += census.counts.at(keys[i]).boards;
  return boards;
}

// How many of the software packages (most boards first) get an option of
// their own in `room`: those run by enough boards, and more while "Other"
// would hold more boards than the largest option.
std::size_t named_packages(const FacetCensus& census, const std::vector<std::string>& candidates,
                           int room) {
  std::size_t named = 0;
  while (named < candidates.size()) {
    const bool enough = census.counts.at(candidates[named]).boards >= kFewestBoardsForOwnOption;
    const int largest = named ? census.counts.at(candidates[0]).boards : 0;
    const bool other_too_large = boards_of(census, candidates, named) > largest;
    // A single package left over is named rather than called "Other".
    const bool last = named + 1 == candidates.size();
    if (!enough && !other_too_large && !last) break;
    const std::size_t needs = named + 1 + (last ? 0 : 1);
    if (static_cast<int>(needs) > room) break;
    ++named;
  }
  return named;
}

Choice choose_values(const FacetCensus& census, const FacetPlace& place, int room,
                     bool sort_by_label) {
  Choice choice;
  if (room <= 0) return choice;
  std::vector<std::string> candidates;
  if (!place.keep.empty()) {
    for (const std::string& value : place.keep)
      if (census.counts.contains(value_key(place.facet, value)))
        candidates.push_back(value_key(place.facet, value));
  } else if (is_ordered(place.facet)) {
    for (const std::string& value : ordered_values(place.facet))
      if (census.counts.contains(value_key(place.facet, value)))
        candidates.push_back(value_key(place.facet, value));
  } else {
    for (const auto& [value, count] : census.counts)
      candidates.push_back(value);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const std::string& a, const std::string& b) {
                       return census.counts.at(a).boards > census.counts.at(b).boards;
                     });
  }
  const bool left_over =
      candidates.size() < census.counts.size() || static_cast<int>(candidates.size()) > room;
  if (is_ordered(place.facet) && place.keep.empty()) {
    if (static_cast<int>(candidates.size()) > room) candidates.resize(room);
    choice.values = candidates;
    return choice;
  }
  if (place.facet == Facet::kSoftware && place.keep.empty()) {
    const std::size_t named = named_packages(census, candidates, room);
    const int rest = boards_of(census, candidates, named);
    const int largest = named ? census.counts.at(candidates[0]).boards : 0;
    choice.other = named < candidates.size() && named < static_cast<std::size_t>(room);
    if (choice.other && rest > largest) {
      choice.other = false;
      choice.left_without = rest;
    }
    candidates.resize(named);
  } else {
    choice.other = left_over && room >= 2;
    const int kept = choice.other ? room - 1 : room;
    if (static_cast<int>(candidates.size()) > kept) candidates.resize(kept);
  }
  if (sort_by_label)
    std::sort(candidates.begin(), candidates.end(),
              [&](const std::string& a, const std::string& b) {
                return census.counts.at(a).label < census.counts.at(b).label;
              });
  choice.values = candidates;
  return choice;
}

// What is left of page 1 or 2 for the groups still to come.
struct PageRoom {
  int next_bit = 0;
  // Kept free: two rows for the news group of import --previous, and one for
  // a heading that would end the left column and moves to the right.
  int rows = 2 * kColumnRows - 3;
  // Rows (and as many bits) held back for the facets further down the page.
  int held = 0;

  int options_for_a_group(bool within_held = false) const {
    const int held_back = within_held ? 0 : held;
    return std::min(kOptionsPerPage - next_bit - held_back, rows - 1 - held_back);
  }
};

// Options a page holds back for each facet further down that has values, so
// that a long list of countries leaves the networks some room.
constexpr int kOptionsHeldForALaterFacet = 6;

class Planner {
 public:
  Planner(const std::vector<ImportedBoard>& boards, const FacetContext& context,
          Diagnostics& diagnostics)
      : boards_(boards), context_(context), diagnostics_(diagnostics) {
    plan_.board_bits.resize(boards.size());
  }

  // A page-0 group.
  void add_group(int group, const FacetPlace& place) {
    const BitRange bits = page0_group_bits(group);
    add(0, group, place, bits.first, bits.count);
  }

  // The groups of page 1 or 2, top to bottom.
  void add_page(int page, const std::vector<FacetPlace>& places) {
    PageRoom room;
    int group = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const FacetPlace& place = places[i];
      room.held = 0;
      for (std::size_t later = i + 1; later < places.size(); ++later)
        room.held += options_wanted(places[later]);
      plan_.page_facets[page].push_back(place.facet);
      if (place.facet == Facet::kPlace) {
        add_areas(page, group, place, room);
        add_counted(page, group, place, room);
      } else {
        add_counted(page, group, place, room);
      }
    }
  }

  CategoryPlan take() { return std::move(plan_); }

 private:
  // What a facet further down the page is held: a heading and a few options.
  int options_wanted(const FacetPlace& place) const {
    if (place.facet == Facet::kNone) return 0;
    const FacetCensus census =
        take_census(boards_, place.facet, context_, [](const std::string&) { return true; });
    if (census.counts.empty()) return 0;
    return 1 + std::min(static_cast<int>(census.counts.size()), kOptionsHeldForALaterFacet);
  }

  void add_counted(int page, int& group, const FacetPlace& place, PageRoom& room) {
    const int taken = add(page, group, place, room.next_bit, room.options_for_a_group());
    if (taken == 0) return;
    room.next_bit += taken;
    room.rows -= 1 + static_cast<int>(plan_.groups.back().options.size());
    ++group;
  }

  // Adds the group of `place` with `room` bits from `first_bit`; returns the
  // bits it took (0 when it added none).
  int add(int page, int group, const FacetPlace& place, int first_bit, int room) {
    if (place.facet == Facet::kNone) return 0;
    const FacetCensus census =
        take_census(boards_, place.facet, context_, [&](const std::string& v) {
          if (place.facet == Facet::kPlace && offered_countries_.contains(fold_case(v)))
            return false;
          return !clean_text(shorten_name(label_probe_.fit(v), kOptionLabelLength)).empty();
        });
    warn_of_unused_rule(place, census);
    // Whether a board answers is a way of reaching it, so the option for it
    // stands last among the connection options, in their room.
    const bool with_answered = place.facet == Facet::kConnection && any_checked() && room > 0;
    const Choice choice = choose_values(census, place, with_answered ? room - 1 : room, page != 0);
    if (choice.left_without > 0)
      diagnostics_.warning(where(page, place),
                           std::to_string(choice.left_without) +
                               " boards run software with no option of its own: \"" +
                               other_label(place.facet) +
                               "\" would hold more boards than any package; give software a "
                               "larger group or a page (--layout)");
    CategoryGroup added{page, group, place.facet, {}, facet_title(place.facet)};
    if (place.facet == Facet::kPlace) added.title = countries_title();
    std::map<std::string, int> bit_of;
    int bit = first_bit;
    for (const std::string& value : choice.values) {
      bit_of[value] = bit;
      added.options.push_back({page, bit++, option_label(census.counts.at(value).label), 0});
    }
    const int other_bit = choice.other ? bit++ : -1;
    if (choice.other) added.options.push_back({page, other_bit, other_label(place.facet), 0});
    for (std::size_t b = 0; b < boards_.size(); ++b) {
      for (const std::string& value : census.board_values[b]) {
        const auto found = bit_of.find(value);
        const int chosen = found != bit_of.end() ? found->second : other_bit;
        if (chosen >= 0) plan_.board_bits[b][page] |= 1u << chosen;
      }
    }
    if (with_answered) {
      added.options.push_back({page, bit, kAnsweredAtLastCheck, 0});
      for (std::size_t b = 0; b < boards_.size(); ++b)
        if (answered_at_last_check(boards_[b].board)) plan_.board_bits[b][page] |= 1u << bit;
      ++bit;
    }
    count_boards(added);
    // An "Other" that no board ended up in is no option.
    std::erase_if(added.options, [](const CategoryOption& option) { return option.boards == 0; });
    if (added.options.empty()) return 0;
    if (place.facet == Facet::kRegion)
      for (const std::string& value : choice.values)
        offered_countries_.insert(value);
    plan_.groups.push_back(std::move(added));
    return bit - first_bit;
  }

  // The areas within countries, a group for each country under its name.
  void add_areas(int page, int& group, const FacetPlace& place, PageRoom& room) {
    struct AreaBoards {
      std::vector<std::string> codes;
      std::vector<std::size_t> boards;
    };
    std::map<std::pair<int, int>, AreaBoards> areas;  // by country and area, in their order
    for (std::size_t b = 0; b < boards_.size(); ++b) {
      const Board& board = boards_[b].board;
      if (const auto area = place_area(board.location, board.country)) {
        AreaBoards& found = areas[{area->country, area->area}];
        found.codes.push_back(area->member_code);
        found.boards.push_back(b);
      }
    }
    if (areas.empty() && !place.rule.empty() && !has_countries_without_areas())
      diagnostics_.warning(place.rule,
                           "no board's location names a state, province or nation, "
                           "nor a country left to offer: the rule offers nothing");
    for (int country = 0; country < area_country_count(); ++country) {
      CategoryGroup added{page, group, Facet::kPlace, {}, area_country_name(country)};
      for (const auto& [key, found] : areas) {
        if (key.first != country) continue;
        // The areas come before anything held for the facets below.
        if (static_cast<int>(added.options.size()) >= room.options_for_a_group(true)) break;
        const int bit = room.next_bit + static_cast<int>(added.options.size());
        added.options.push_back(
            {page, bit,
             option_label(area_label(country, key.second, found.codes, kOptionLabelLength)), 0});
        for (std::size_t b : found.boards)
          plan_.board_bits[b][page] |= 1u << bit;
      }
      if (added.options.empty()) continue;
      count_boards(added);
      room.next_bit += static_cast<int>(added.options.size());
      room.rows -= 1 + static_cast<int>(added.options.size());
      plan_.groups.push_back(std::move(added));
      ++group;
    }
  }

  bool has_countries_without_areas() const {
    return std::any_of(boards_.begin(), boards_.end(), [&](const ImportedBoard& board) {
      return !board.board.country.empty() && !country_has_areas(board.board.country) &&
             !offered_countries_.contains(fold_case(board.board.country));
    });
  }

  // The countries page 1 or 2 offers beside the areas: more of them when
  // page 0 offers some already.
  std::string countries_title() const {
    return offered_countries_.empty() ? "Countries" : "More countries";
  }

  void count_boards(CategoryGroup& group) const {
    for (CategoryOption& option : group.options) {
      option.boards = 0;
      for (const auto& bits : plan_.board_bits)
        option.boards += (bits[group.page] >> option.bit) & 1u;
    }
  }

  // A rule of the layout file that puts nothing on the page, or keeps a
  // value no board has, is likely a slip; the built-in layout is silent.
  void warn_of_unused_rule(const FacetPlace& place, const FacetCensus& census) {
    // The place rule's areas may offer something where its countries do not.
    if (!place.rule.empty() && place.facet != Facet::kPlace) {
      if (census.counts.empty())
        diagnostics_.warning(place.rule, "facet \"" + facet_name(place.facet) +
                                             "\" matches no board: the rule offers nothing");
      else
        for (const std::string& value : place.keep)
          if (!census.counts.contains(value_key(place.facet, value)))
            diagnostics_.warning(place.rule, "keep \"" + value + "\": no board has this value");
    }
  }

  static std::string where(int page, const FacetPlace& place) {
    if (!place.rule.empty()) return place.rule;
    return "page " + std::to_string(page + 1) + " (" + facet_name(place.facet) + ")";
  }

  bool any_checked() const {
    return std::any_of(boards_.begin(), boards_.end(),
                       [](const ImportedBoard& board) { return was_checked(board.board); });
  }

  std::string option_label(const std::string& value) {
    return shorten_name(fitter_.fit(value), kOptionLabelLength);
  }

  const std::vector<ImportedBoard>& boards_;
  const FacetContext& context_;
  Diagnostics& diagnostics_;
  CategoryPlan plan_;
  std::set<std::string> offered_countries_;  // folded: the countries page 0 offers
  Cp437Fitter fitter_;
  Cp437Fitter label_probe_;  // apart from fitter_, whose replacements the summary counts
};

CategoryPlan plan_with(const std::vector<ImportedBoard>& boards, const CategoryLayout& layout,
                       const FacetContext& context, Diagnostics& diagnostics) {
  Planner planner(boards, context, diagnostics);
  for (int group = 0; group < 6; ++group)
    planner.add_group(group, layout.groups[group]);
  for (int page = 1; page <= 2; ++page)
    planner.add_page(page, layout.pages[page - 1]);
  return planner.take();
}

int groups_on(const CategoryPlan& plan, int page) {
  return static_cast<int>(std::count_if(plan.groups.begin(), plan.groups.end(),
                                        [&](const CategoryGroup& g) { return g.page == page; }));
}

bool is_built_in(const std::vector<FacetPlace>& places) {
  return std::all_of(places.begin(), places.end(),
                     [](const FacetPlace& place) { return place.rule.empty(); });
}

// Moves a facet from the page holding several to the empty one, where the
// empty page's facets are the built-in ones: a list without locations and
// networks still fills page 2 with its platforms.
std::optional<CategoryLayout> rebalanced(const CategoryLayout& layout, const CategoryPlan& plan) {
  const bool empty1 = groups_on(plan, 1) == 0, empty2 = groups_on(plan, 2) == 0;
  if (empty1 == empty2) return std::nullopt;
  const std::size_t empty = empty1 ? 0 : 1, full = 1 - empty;
  if (!is_built_in(layout.pages[empty]) || layout.pages[full].size() < 2) return std::nullopt;
  CategoryLayout moved = layout;
  std::vector<FacetPlace>& from = moved.pages[full];
  if (empty == 0) {
    moved.pages[0] = {from.front()};
    from.erase(from.begin());
  } else {
    moved.pages[1] = {from.back()};
    from.pop_back();
  }
  return moved;
}

// An interest or platform the layout file adds that no board's name or
// description holds, whether or not a page shows its facet.
void warn_of_unused_topics(const std::vector<ImportedBoard>& boards, const FacetContext& context,
                           Diagnostics& diagnostics) {
  for (const Facet facet : {Facet::kInterests, Facet::kPlatforms}) {
    const bool interests = facet == Facet::kInterests;
    std::set<std::string> found;
    for (const ImportedBoard& board : boards)
      for (const std::string& label : facet_values(board, facet, context))
        found.insert(label);
    for (const Topic& topic : interests ? context.interests : context.platforms)
      if (!topic.rule.empty() && !found.contains(topic.label))
        diagnostics.warning(topic.rule, std::string(interests ? "interest" : "platform") + " \"" +
                                            topic.label + "\" matches no board");
  }
}

}  // namespace

BitRange page0_group_bits(int group) {
  const std::uint32_t mask = kPage0Groups[static_cast<std::size_t>(group)];
  return BitRange{std::countr_zero(mask), std::popcount(mask)};
}

CategoryPlan plan_categories(const std::vector<ImportedBoard>& boards, const CategoryLayout& layout,
                             const FacetContext& context, Diagnostics& diagnostics) {
  Diagnostics found;
  CategoryPlan plan = plan_with(boards, layout, context, found);
  if (const auto moved = rebalanced(layout, plan)) {
    Diagnostics found_after_move;
    CategoryPlan second = plan_with(boards, *moved, context, found_after_move);
    // Moving only helps where the moved facet holds something on its own.
    if (groups_on(second, 1) > 0 && groups_on(second, 2) > 0) {
      plan = std::move(second);
      found = std::move(found_after_move);
    }
  }
  for (const Diagnostic& warning : found.all())
    diagnostics.warning(warning.where, warning.message);
  warn_of_unused_topics(boards, context, diagnostics);
  return plan;
}

}  // namespace bbsdir::tools
