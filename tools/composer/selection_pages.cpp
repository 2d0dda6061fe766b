#include "tools/composer/selection_pages.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/utf8.h"
#include "formats/screen_places.h"
#include "tools/compiler/source_text.h"
#include "tools/listing/cp437_fit.h"

namespace bbsdir::tools {

namespace {

constexpr int kLeftColumn = option_label_column(0), kRightColumn = option_label_column(1);

std::string field(std::string_view utf8) {
  return encode_source_string(SourceString{to_cp437(utf8), true, false},
                              EncodeContext{"", true, true, false});
}

struct Placed {
  const CategoryGroup* group;
  int column = 0;  // 0 left, 1 right
  int first_row = 0;
};

int rows_of(const CategoryGroup& group, bool heading) {
  return static_cast<int>(group.options.size()) + (heading ? 1 : 0);
}

// Page 0: each group under its heading, groups spread over the two columns,
// largest first so that they always fit, then in their own order per column.
std::vector<Placed> place_groups(const std::vector<const CategoryGroup*>& groups) {
  std::vector<const CategoryGroup*> by_size = groups;
  std::stable_sort(by_size.begin(), by_size.end(), [](const auto* a, const auto* b) {
    return a->options.size() > b->options.size();
  });
  std::vector<Placed> placed;
  int used[2] = {0, 0};
  for (const CategoryGroup* group : by_size) {
    const int rows = rows_of(*group, true);
    int column = -1;
    for (int gap : {1, 0}) {
      for (int c : {0, 1})
        if (column < 0 && used[c] + (used[c] ? gap : 0) + rows <= kColumnRows) column = c;
      if (column >= 0) {
        used[column] += (used[column] ? gap : 0) + rows;
        break;
      }
    }
    if (column < 0) continue;  // cannot happen with six groups of at most nine options
    placed.push_back({group, column, 0});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.column != b.column ? a.column < b.column : a.group->group < b.group->group;
  });
  for (int column : {0, 1}) {
    int rows = 0, count = 0;
    for (const Placed& place : placed)
      if (place.column == column) rows += rows_of(*place.group, true), ++count;
    // A blank row between groups where the column has room for them all.
    const int gap = rows + count - 1 <= kColumnRows ? 1 : 0;
    int row = kFirstPageRow;
    for (Placed& place : placed) {
      if (place.column != column) continue;
      place.first_row = row;
      row += rows_of(*place.group, true) + gap;
    }
  }
  return placed;
}

// What a page is about, in its title: "places and networks".
std::string topic(Facet facet) {
  switch (facet) {
    case Facet::kRegion:
      return "countries";
    case Facet::kPlace:
      return "places";
    case Facet::kConnection:
      return "connections";
    case Facet::kSize:
      return "sizes";
    case Facet::kFreshness:
      return "entry age";
    case Facet::kFee:
      return "access";
    default:
      return facet_name(facet);
  }
}

// The facets the page shows, or where it shows none, those the layout put there.
std::vector<Facet> page_topics(int page, const std::vector<const CategoryGroup*>& groups,
                               const CategoryPlan& plan) {
  std::vector<Facet> facets;
  for (const CategoryGroup* group : groups)
    if (group->facet != Facet::kNone &&
        std::find(facets.begin(), facets.end(), group->facet) == facets.end())
      facets.push_back(group->facet);
  if (facets.empty())
    for (Facet facet : plan.page_facets[static_cast<std::size_t>(page)])
      if (facet != Facet::kNone && std::find(facets.begin(), facets.end(), facet) == facets.end())
        facets.push_back(facet);
  return facets;
}

// Page 0 says how its choices combine; pages 1 and 2 say what they offer.
std::string title(int page, const std::vector<Facet>& facets) {
  if (page == 0) return "Page 1 of 3 \u00b7 any choice in a group";
  const std::string start = "Page " + std::to_string(page + 1) + " of 3";
  if (facets.empty()) return start;
  std::string topics;
  for (std::size_t i = 0; i < facets.size(); ++i)
    topics += (i == 0 ? "" : i + 1 == facets.size() ? " and " : ", ") + topic(facets[i]);
  std::string whole = start + " \u00b7 " + topics;
  // A page string holds at most 40 characters.
  if (count_characters(whole) > 40) whole = start + " \u00b7 " + topic(facets[0]) + " and more";
  return whole;
}

std::string how_choices_combine(int page) {
  return page == 0 ? "A board must match every group used" : "Any choice on page 2 or 3 counts";
}

std::string text_line(int column, int row, std::string_view text) {
  return "text " + std::to_string(column) + " " + std::to_string(row) + " " + field(text) + "\n";
}

std::string option_line(const CategoryOption& option, int row) {
  return "option " + std::to_string(row) + " " + std::to_string(1u << option.bit) + " " +
         field(option.label) + "\n";
}

std::string heading(const CategoryGroup& group) {
  // A page holding only the news option (import --previous) has no facet.
  const std::string title = group.facet == Facet::kNone ? std::string("This edition")
                            : group.title.empty()       ? facet_title(group.facet)
                                                        : group.title;
  return "\u2500\u2500 " + title + " \u2500\u2500";
}

// One row of page 1 or 2: a group's heading, one of its options, or a blank
// row between groups.
struct PageLine {
  const CategoryGroup* group = nullptr;
  const CategoryOption* option = nullptr;  // null for the heading or a blank
};

std::vector<PageLine> page_lines(const std::vector<const CategoryGroup*>& groups, bool gaps) {
  std::vector<PageLine> lines;
  for (const CategoryGroup* group : groups) {
    if (gaps && !lines.empty()) lines.push_back({});
    lines.push_back({group, nullptr});
    for (const CategoryOption& option : group->options)
      lines.push_back({group, &option});
  }
  return lines;
}

bool is_heading(const PageLine& line) {
  return line.group && !line.option;
}

// The lines of page 1 or 2 in two columns, about half in each: no heading
// ends the left column and no blank starts the right one. None when they do
// not fit.
std::optional<std::array<std::vector<PageLine>, 2>> split_columns(std::vector<PageLine> lines) {
  std::size_t split = std::min<std::size_t>(kColumnRows, (lines.size() + 1) / 2);
  if (split > 0 && split < lines.size() && is_heading(lines[split - 1])) {
    // A heading never ends the left column: it moves right, or, as the
    // column's only line, takes its first option along.
    if (split > 1)
      --split;
    else
      ++split;
  }
  if (split < lines.size() && !lines[split].group) lines.erase(lines.begin() + split);
  std::array<std::vector<PageLine>, 2> columns;
  columns[0].assign(lines.begin(), lines.begin() + split);
  columns[1].assign(lines.begin() + split, lines.end());
  if (columns[1].size() > static_cast<std::size_t>(kColumnRows)) return std::nullopt;
  return columns;
}

// Pages 1 and 2: the groups one under another, running on into the right column.
void render_group_flow(const std::vector<const CategoryGroup*>& groups, std::string& out,
                       std::string columns[2]) {
  auto split = split_columns(page_lines(groups, true));
  if (!split) split = split_columns(page_lines(groups, false));
  // The plan leaves each page no more rows than this; nothing is drawn past them.
  if (!split) return;
  for (int column : {0, 1}) {
    const std::vector<PageLine>& lines = (*split)[column];
    // A group running on from the left starts a row down, beside its first option.
    const bool runs_on = column == 1 && !lines.empty() && lines.front().option &&
                         lines.size() < static_cast<std::size_t>(kColumnRows);
    int row = kFirstPageRow + (runs_on ? 1 : 0);
    for (const PageLine& line : lines) {
      if (line.option)
        columns[column] += option_line(*line.option, row);
      else if (line.group)
        out += text_line(column ? kRightColumn : kLeftColumn, row, heading(*line.group));
      ++row;
    }
  }
}

}  // namespace

std::string render_selection_page(int page, const CategoryPlan& plan) {
  std::vector<const CategoryGroup*> groups;
  for (const CategoryGroup& group : plan.groups)
    if (group.page == page) groups.push_back(&group);
  std::string out = "# Written by bbsdir-data import: " + how_choices_combine(page) +
                    ".\n"
                    "# text COLUMN ROW TEXT, --options-- (left column), option ROW VALUE LABEL,\n"
                    "# --options-- again (right column).\n\n";
  const std::string page_title = title(page, page_topics(page, groups, plan));
  out += text_line(static_cast<int>(40 - count_characters(page_title) / 2), 2, page_title);
  const std::string how = how_choices_combine(page);
  out += text_line(static_cast<int>(40 - count_characters(how) / 2), 3, how);
  std::string columns[2];
  if (page == 0) {
    for (const Placed& place : place_groups(groups)) {
      out += text_line(place.column ? kRightColumn : kLeftColumn, place.first_row,
                       heading(*place.group));
      int row = place.first_row + 1;
      for (const CategoryOption& option : place.group->options)
        columns[place.column] += option_line(option, row++);
    }
  } else if (!groups.empty()) {
    render_group_flow(groups, out, columns);
  } else {
    out += text_line(kLeftColumn, kFirstPageRow + 1, "(nothing to choose here)");
  }
  out += "\n--options--\n" + columns[0] + "\n--options--\n" + columns[1];
  return out;
}

}  // namespace bbsdir::tools
