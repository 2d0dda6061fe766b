#include "tools/composer/selection_pages.h"

#include <algorithm>

#include "console/utf8.h"
#include "formats/screen_places.h"
#include "tools/compiler/source_text.h"
#include "tools/listing/cp437_fit.h"

namespace bbsdir::tools {

namespace {

constexpr int kColumnRows = kLastPageRow - kFirstPageRow + 1;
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

std::string title(int page) {
  static const char* const kTitles[3] = {"Page 1 of 3 \u00b7 one choice a group",
                                         "Page 2 of 3 \u00b7 networks",
                                         "Page 3 of 3 \u00b7 interests"};
  return kTitles[page];
}

std::string how_choices_combine(int page) {
  return page == 0 ? "A board must match each group used" : "Any choice on page 2 or 3 counts";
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
  const std::string title =
      group.facet == Facet::kNone ? std::string("This edition") : facet_title(group.facet);
  return "\u2500\u2500 " + title + " \u2500\u2500";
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
  const std::string page_title = title(page);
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
    const CategoryGroup& group = *groups.front();
    out += text_line(kLeftColumn, kFirstPageRow, heading(group));
    const std::size_t left = (group.options.size() + 1) / 2;
    for (std::size_t i = 0; i < group.options.size(); ++i) {
      const int column = i < left ? 0 : 1;
      const int row = kFirstPageRow + 1 + static_cast<int>(column ? i - left : i);
      columns[column] += option_line(group.options[i], row);
    }
  } else {
    out += text_line(kLeftColumn, kFirstPageRow + 1, "(nothing to choose here)");
  }
  out += "\n--options--\n" + columns[0] + "\n--options--\n" + columns[1];
  return out;
}

}  // namespace bbsdir::tools
