/*
 * Turns --select text into one Criteria for each ';'-separated selection and filters records with
 * them. Each label is decoded as screen text and resolved through the CategoryIndex into the
 * selection's shared PageBits; the first failing label ends the parse with an error.
 * selected_boards keeps a record when it matches any selection, in record order.
 */
#include "tools/export/board_selection.h"

#include <algorithm>

#include "tools/compiler/fields.h"
#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

namespace {

// The index's messages quote the label in CP437; the reader wrote UTF-8.
std::string as_written(std::string message, std::string_view cp437, std::string_view written) {
  // Only the first quoted occurrence is replaced; a message that does not quote the label comes
  // back unchanged.
  const std::string quoted = "\"" + std::string(trim_blanks(cp437)) + "\"";
  if (const auto at = message.find(quoted); at != std::string::npos)
    message.replace(at, quoted.size(), "\"" + std::string(trim_blanks(written)) + "\"");
  return message;
}

// One label to the bits it chooses; false with `error` when it chooses nothing.
bool add_label(std::string_view written, const CategoryIndex& categories, PageBits& bits,
               std::string& error) {
  // The label as typed, quoted, for messages that name it.
  const std::string shown = "\"" + std::string(written) + "\"";
  SourceString label;
  std::string problem, warning;
  if (!decode_source_string(written, ShownBy::kScreen, label, problem)) {
    error = "label " + shown + ": " + problem;
    return false;
  }
  // Every label of one selection resolves into the same `bits`, so they become one Criteria.
  if (!categories.resolve(label.bytes, bits, problem, warning)) {
    error = as_written(problem, label.bytes, trim_field(written));
    return false;
  }
  // A bit no option offers is one the reader could never choose.
  if (!warning.empty()) {
    error = shown + ": " + warning;
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<Criteria>> parse_selection(std::string_view choices,
                                                     const CategoryIndex& categories,
                                                     std::string& error) {
  std::vector<Criteria> selections;
  // An empty result is what selected_boards takes as every board.
  if (trim_field(choices).empty()) return selections;  // no choice: every board
  // split_unescaped leaves a backslashed ';' or ',' inside its label.
  const std::vector<std::string_view> groups = split_unescaped(choices, ';');
  for (std::size_t group = 0; group < groups.size(); ++group) {
    PageBits bits{};
    int labels = 0;
    for (std::string_view written : split_unescaped(groups[group], ',')) {
      written = trim_field(written);
      // Blank pieces such as the middle of "a,,b" or after a trailing comma are skipped.
      if (written.empty()) continue;
      if (!add_label(written, categories, bits, error)) return std::nullopt;
      ++labels;
    }
    // Counted from 1: "a;;b" gives "selection 2 names no option".
    if (labels == 0) {
      error = "selection " + std::to_string(group + 1) + " names no option";
      return std::nullopt;
    }
    selections.push_back(Criteria{bits});
  }
  return selections;
}

std::vector<std::size_t> selected_boards(const std::vector<DirectoryRecord>& records,
                                         const std::vector<Criteria>& selections) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // any_of stops at the first selection that matches.
    const bool wanted = selections.empty() || std::any_of(selections.begin(), selections.end(),
                                                          [&](const Criteria& criteria) {
                                                            return matches(records[i], criteria);
                                                          });
    if (wanted) chosen.push_back(i);
  }
  return chosen;
}

}  // namespace bbsdir::tools
