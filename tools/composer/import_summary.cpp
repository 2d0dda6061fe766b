/*
 * Prints a plain-text report of one import. The report has a line of counts, the edition, each
 * shortened name with its menu form, each replaced character with how often, and the category
 * groups with their options and board counts. All text from the data is passed through shown()
 * before it is written.
 */
#include "tools/composer/import_summary.h"

#include <ostream>

#include "tools/base/shown_text.h"
#include "tools/composer/screen_lines.h"

namespace bbsdir::tools {

namespace {

std::string plural(int count, const char* one, const char* many) {
  // Example: 1 gives "1 list", while 0 and 2 give "0 lists" and "2 lists".
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string group_heading(const CategoryGroup& group) {
  // Pages are shown counting from 1. For example, a page-0 region group over bits 0 to 7 reads
  // "page 1, group of bits 0-7 (region)", and the news group on page 1 reads "page 2 (none)".
  std::string heading = "page " + std::to_string(group.page + 1);
  if (group.page == 0) {
    const BitRange bits = page0_group_bits(group.group);
    heading += ", group of bits " + std::to_string(bits.first) +
               (bits.count > 1 ? "-" + std::to_string(bits.first + bits.count - 1) : "");
  }
  // A group's title is added only when it differs from the facet's default heading.
  const bool own_title = !group.title.empty() && group.title != facet_title(group.facet);
  return heading + " (" + facet_name(group.facet) + (own_title ? ": " + group.title : "") + ")";
}

}  // namespace

void print_summary(const ImportSummary& summary, std::ostream& out) {
  out << plural(summary.inputs, "list", "lists") << ": " << summary.read << " boards read, "
      << summary.kept << " kept, " << summary.merged << " merged";
  // Duplicates and twins are mentioned only when there are any.
  if (summary.duplicates) out << ", " << summary.duplicates << " duplicates kept apart";
  if (summary.twins_kept) out << ", " << summary.twins_kept << " twins kept apart";
  out << ", " << plural(static_cast<int>(summary.shortened.size()), "name", "names")
      << " shortened, " << plural(summary.replaced_total, "character", "characters")
      << " replaced\n";
  out << "edition: "
      << (summary.edition.empty() ? "unknown (no dates in the lists)" : summary.edition) << "\n";
  if (!summary.shortened.empty()) {
    out << "names shortened:\n";
    for (const auto& [full, menu] : summary.shortened)
      out << "  " << shown(full) << "  ->  " << shown(menu) << "\n";
  }
  if (!summary.replaced.empty()) {
    out << "characters replaced:\n";
    for (const auto& [from, replacement] : summary.replaced)
      out << "  " << shown(from) << " -> "
          << (replacement.by.empty() ? "(nothing)" : shown(replacement.by)) << "  "
          << plural(replacement.count, "time", "times") << "\n";
  }
  out << "categories:\n";
  if (summary.categories.groups.empty()) out << "  none: no board carries a facet\n";
  for (const CategoryGroup& group : summary.categories.groups) {
    out << "  " << group_heading(group) << "\n";
    for (const CategoryOption& option : group.options)
      out << "    " << padded(shown(option.label), 36) << option.boards << "\n";
  }
}

}  // namespace bbsdir::tools
