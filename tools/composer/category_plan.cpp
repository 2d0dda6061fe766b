#include "tools/composer/category_plan.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>

#include "formats/criteria.h"
#include "tools/composer/name_shortening.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/last_check.h"

namespace bbsdir::tools {

namespace {

struct ValueCount {
  std::string label;  // as first seen
  int boards = 0;
};

// Each board's values of `facet`, folded, and the count of boards per value.
struct FacetCensus {
  std::vector<std::vector<std::string>> board_values;  // folded
  std::map<std::string, ValueCount> counts;            // by folded value
};

// Values whose label would come out blank (nothing but characters CP437
// lacks, controls or blanks) are no option: a label is how boards.txt names it.
FacetCensus take_census(const std::vector<ImportedBoard>& boards, Facet facet,
                        const FacetContext& context,
                        const std::function<bool(const std::string&)>& has_label) {
  FacetCensus census;
  census.board_values.reserve(boards.size());
  for (const ImportedBoard& board : boards) {
    std::vector<std::string> folded;
    for (const std::string& value : facet_values(board, facet, context)) {
      if (!has_label(value)) continue;
      folded.push_back(fold_case(value));
      ValueCount& count = census.counts[folded.back()];
      if (count.label.empty()) count.label = value;
      ++count.boards;
    }
    census.board_values.push_back(std::move(folded));
  }
  return census;
}

// The folded values to offer, in the order shown, and whether an "Other"
// follows them.
struct Choice {
  std::vector<std::string> values;
  bool other = false;
};

Choice choose_values(const FacetCensus& census, const FacetPlace& place, int room,
                     bool sort_by_label) {
  Choice choice;
  if (room <= 0) return choice;
  std::vector<std::string> candidates;
  if (!place.keep.empty()) {
    for (const std::string& value : place.keep)
      if (census.counts.contains(fold_case(value))) candidates.push_back(fold_case(value));
  } else if (is_ordered(place.facet)) {
    for (const std::string& value : ordered_values(place.facet))
      if (census.counts.contains(fold_case(value))) candidates.push_back(fold_case(value));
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
  choice.other = left_over && room >= 2;
  const int kept = choice.other ? room - 1 : room;
  if (static_cast<int>(candidates.size()) > kept) candidates.resize(kept);
  if (sort_by_label)
    std::sort(candidates.begin(), candidates.end(),
              [&](const std::string& a, const std::string& b) {
                return census.counts.at(a).label < census.counts.at(b).label;
              });
  choice.values = candidates;
  return choice;
}

class Planner {
 public:
  Planner(const std::vector<ImportedBoard>& boards, const FacetContext& context)
      : boards_(boards), context_(context) {
    plan_.board_bits.resize(boards.size());
  }

  void add(int page, int group, const FacetPlace& place, int first_bit, int room) {
    if (place.facet == Facet::kNone) return;
    const FacetCensus census =
        take_census(boards_, place.facet, context_, [&](const std::string& v) {
          return !clean_text(shorten_name(label_probe_.fit(v), kOptionLabelLength)).empty();
        });
    // Whether a board answers is a way of reaching it, so the option for it
    // stands last among the connection options, in their room.
    const bool with_answered = place.facet == Facet::kConnection && any_checked() && room > 0;
    const Choice choice = choose_values(census, place, with_answered ? room - 1 : room, page != 0);
    CategoryGroup added{page, group, place.facet, {}};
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
    }
    for (CategoryOption& option : added.options)
      for (const auto& bits : plan_.board_bits)
        option.boards += (bits[page] >> option.bit) & 1u;
    // An "Other" that no board ended up in is no option.
    std::erase_if(added.options, [](const CategoryOption& option) { return option.boards == 0; });
    if (!added.options.empty()) plan_.groups.push_back(std::move(added));
  }

  CategoryPlan take() { return std::move(plan_); }

 private:
  bool any_checked() const {
    return std::any_of(boards_.begin(), boards_.end(),
                       [](const ImportedBoard& board) { return was_checked(board.board); });
  }

  std::string option_label(const std::string& value) {
    return shorten_name(fitter_.fit(value), kOptionLabelLength);
  }

  const std::vector<ImportedBoard>& boards_;
  const FacetContext& context_;
  CategoryPlan plan_;
  Cp437Fitter fitter_;
  Cp437Fitter label_probe_;  // apart from fitter_, whose replacements the summary counts
};

}  // namespace

BitRange page0_group_bits(int group) {
  const std::uint32_t mask = kPage0Groups[static_cast<std::size_t>(group)];
  return BitRange{std::countr_zero(mask), std::popcount(mask)};
}

CategoryPlan plan_categories(const std::vector<ImportedBoard>& boards, const CategoryLayout& layout,
                             const FacetContext& context) {
  Planner planner(boards, context);
  for (int group = 0; group < 6; ++group) {
    const BitRange bits = page0_group_bits(group);
    planner.add(0, group, layout.groups[group], bits.first, bits.count);
  }
  for (int page = 1; page <= 2; ++page)
    planner.add(page, 0, layout.pages[page - 1], 0, kOptionsPerPage);
  return planner.take();
}

}  // namespace bbsdir::tools
