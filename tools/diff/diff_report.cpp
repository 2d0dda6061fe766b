/*
 * Turns an EditionDiff into text, taking changes in the order `diff.changes` holds them.
 * diff_table puts each change's kind in a 9-column field and its shown name in a column as wide as
 * the longest shown name, at most 40 characters, then ends with the counts line. diff_json groups
 * the changes by kind under four fixed keys and adds both editions and their board counts.
 */
#include "tools/diff/diff_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "console/utf8.h"
#include "tools/base/shown_text.h"

namespace bbsdir::tools {

namespace {

// Longer names overflow their own line instead of widening the column for every line.
constexpr std::size_t kWidestNameColumn = 40;

// Width is counted with count_characters rather than bytes, so multi-byte UTF-8 pads correctly;
// "gone" padded to 9 gets five blanks, and text already 9 wide or wider comes back unchanged.
std::string padded(const std::string& text, std::size_t columns) {
  const std::size_t used = count_characters(text);
  return used >= columns ? text : text + std::string(columns - used, ' ');
}

std::string listed(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields)
    text += (text.empty() ? "" : ", ") + field;
  return text;
}

std::string what_differs(const BoardChange& change) {
  // For any kind but a rename the text is just the field list, empty when there are no fields.
  if (change.kind != ChangeKind::kRenamed) return listed(change.fields);
  std::string text = "was " + shown(change.old_name);
  if (!change.fields.empty()) text += "; " + listed(change.fields);
  return text;
}

std::string counts(const EditionDiff& diff) {
  std::string text;
  for (ChangeKind kind :
       {ChangeKind::kNew, ChangeKind::kRenamed, ChangeKind::kChanged, ChangeKind::kGone})
    text += std::to_string(diff.count(kind)) + " " + change_kind_name(kind) + ", ";
  return text + std::to_string(diff.unchanged) + " unchanged (" + std::to_string(diff.old_boards) +
         " boards before, " + std::to_string(diff.new_boards) + " now)\n";
}

}  // namespace

std::string diff_table(const EditionDiff& diff) {
  std::size_t name_column = 0;
  for (const BoardChange& change : diff.changes)
    name_column = std::max(name_column, count_characters(shown(change.name)));
  // Capped after the scan, so one very long name cannot push every other line's fields far right.
  name_column = std::min(name_column, kWidestNameColumn);
  std::string text;
  for (const BoardChange& change : diff.changes) {
    std::string line = padded(change_kind_name(change.kind), 9);
    const std::string differs = what_differs(change);
    // A line with nothing after the name is left unpadded, so it carries no trailing blanks.
    line += differs.empty() ? shown(change.name)
                            : padded(shown(change.name), name_column) + "  " + differs;
    text += line + "\n";
  }
  return text + counts(diff);
}

std::string diff_json(const EditionDiff& diff, const Listing& old_edition,
                      const Listing& new_edition) {
  using Json = nlohmann::ordered_json;
  // All four arrays are created first, so every key appears in this fixed order, empty when no
  // board of that kind changed.
  Json changes = Json::object();
  for (ChangeKind kind :
       {ChangeKind::kNew, ChangeKind::kRenamed, ChangeKind::kChanged, ChangeKind::kGone})
    changes[change_kind_name(kind)] = Json::array();
  for (const BoardChange& change : diff.changes) {
    Json entry = Json::object();
    entry["name"] = change.name;
    if (change.kind == ChangeKind::kRenamed) entry["was"] = change.old_name;
    // New and gone entries hold the name alone; only renamed and changed ones get "fields".
    if (change.kind == ChangeKind::kRenamed || change.kind == ChangeKind::kChanged)
      entry["fields"] = change.fields;
    changes[change_kind_name(change.kind)].push_back(std::move(entry));
  }
  Json root = Json::object();
  root["old"] = Json{{"edition", old_edition.edition}, {"boards", diff.old_boards}};
  root["new"] = Json{{"edition", new_edition.edition}, {"boards", diff.new_boards}};
  root["changes"] = std::move(changes);
  root["unchanged"] = diff.unchanged;
  // The replace handler swaps invalid UTF-8 for a replacement character instead of letting dump
  // throw.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace bbsdir::tools
