/*
 * Reads a layout file into a CategoryLayout that starts as default_layout(). Each line loses its
 * '#' comment and blanks, and a non-empty line is one rule chosen by its first word. "group" and
 * "page" rules place a facet, and "interest" and "platform" rules append a topic. An error is
 * reported with FILE:LINE and reading goes on, so one run reports every bad rule. The result is
 * discarded only at the end if any rule failed.
 */
#include "tools/composer/layout_file.h"

#include <array>

#include "tools/compiler/source_text.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

// Items that clean to nothing are dropped, so "a,,b" or a trailing comma gives only "a" and "b".
std::vector<std::string> comma_list(std::string_view text) {
  std::vector<std::string> items;
  for (std::string_view written : comma_parts(text))
    if (std::string item = clean_text(written); !item.empty()) items.push_back(item);
  return items;
}

// Takes the text before the first blank or tab and leaves `rest` trimmed after it. With no blank,
// std::min turns npos into the whole length. When `rest` is empty, the word is "".
std::string_view next_word(std::string_view& rest) {
  rest = trim_blanks(rest);
  const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest = trim_blanks(rest.substr(end));
  return word;
}

class LayoutParser {
 public:
  LayoutParser(const std::string& file, Diagnostics& diagnostics)
      : file_(file), diagnostics_(diagnostics) {}

  std::optional<CategoryLayout> run(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // line_ is set before the rule runs because fail() reads it to build the FILE:LINE it
      // reports.
      line_ = static_cast<int>(i) + 1;
      std::string_view line = trim_blanks(lines[i]);
      // A '#' anywhere ends the rule, so a label, word or keep value cannot hold one.
      if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = trim_blanks(line.substr(0, hash));
      if (!line.empty()) rule(line);
    }
    if (failed_) return std::nullopt;
    return layout_;
  }

 private:
  // Only marks the failure and does not stop run(): later lines are still checked and reported.
  void fail(const std::string& message) {
    diagnostics_.error(at_line(file_, line_), message);
    failed_ = true;
  }

  void rule(std::string_view line) {
    // The rule word is folded so "Group" and "GROUP" work, but the number is kept as written.
    const std::string kind = fold_case(next_word(line));
    // The topic rules hand the rest of the line on whole, since labels and words may hold blanks.
    if (kind == "interest") return topic(line, layout_.interests);
    if (kind == "platform") return topic(line, layout_.platforms);
    if (kind != "group" && kind != "page")
      return fail("unknown rule \"" + kind + "\"; expected group, page, interest or platform");
    const std::string number(next_word(line));
    const std::string facet_word(next_word(line));
    const auto facet = parse_facet(facet_word);
    if (!facet) return fail("unknown facet \"" + facet_word + "\"");
    // The rule's FILE:LINE is stored with the place so later messages can point back at it.
    FacetPlace place{*facet, {}, at_line(file_, line_)};
    // Anything after the facet must start with "keep"; the values after it are split on commas.
    if (!line.empty()) {
      if (fold_case(next_word(line)) != "keep")
        return fail("expected \"keep VALUE, VALUE ...\" after the facet");
      place.keep = comma_list(line);
    }
    if (kind == "group") {
      if (number.size() != 1 || number[0] < '0' || number[0] > '5')
        return fail("page 0 has groups 0 to 5, not \"" + number + "\"");
      if (!fits_page0_group(*facet))
        return fail(facet_word +
                    " can only go on page 1 or 2; a page-0 group holds one value a board");
      // A later rule for the same group number overwrites an earlier one. For example, "group 3
      // size" replaces the default fourth group.
      layout_.groups[number[0] - '0'] = place;
    } else {
      if (number != "1" && number != "2")
        return fail("page must be 1 or 2, not \"" + number + "\"");
      const std::size_t page = static_cast<std::size_t>(number[0] - '1');
      // The first rule naming a page clears the default facets there; later rules for that page
      // add below. For example, "page 2 fee" leaves pages[1] holding fee alone.
      if (!page_set_[page]) layout_.pages[page].clear();
      page_set_[page] = true;
      layout_.pages[page].push_back(std::move(place));
    }
  }

  // A board carries many networks, platforms and interests, and the areas
  // of several countries need a heading each: none of them fits one group.
  static bool fits_page0_group(Facet facet) {
    return facet != Facet::kNetworks && facet != Facet::kInterests && facet != Facet::kPlatforms &&
           facet != Facet::kPlace;
  }

  void topic(std::string_view line, std::vector<Topic>& topics) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return fail("expected \"interest LABEL = WORD, ...\" or \"platform LABEL = WORD, ...\"");
    // The label is the text before the first '='. Words are folded so they match the folded text
    // that holds_phrase compares them against.
    Topic added{clean_text(line.substr(0, equals)), {}, at_line(file_, line_)};
    for (const std::string& word : comma_list(line.substr(equals + 1)))
      added.words.push_back(fold_case(word));
    if (added.label.empty() || added.words.empty())
      return fail("an interest or platform needs a label and at least one word");
    // File topics go after the built-in ones and do not replace a built-in topic of the same
    // label.
    topics.push_back(std::move(added));
  }

  // Held by reference: the name passed to the constructor must live as long as the parser.
  const std::string& file_;
  Diagnostics& diagnostics_;
  // Starting from the default means a file changes only what its rules name.
  CategoryLayout layout_ = default_layout();
  int line_ = 0;
  bool failed_ = false;
  // Both entries start false through value-initialisation.
  std::array<bool, 2> page_set_{};  // whether a rule of the file named the page yet
};

}  // namespace

CategoryLayout default_layout() {
  CategoryLayout layout;
  layout.groups = {FacetPlace{Facet::kSoftware, {}, ""},   FacetPlace{Facet::kFee, {}, ""},
                   FacetPlace{Facet::kConnection, {}, ""}, FacetPlace{Facet::kSize, {}, ""},
                   FacetPlace{Facet::kFreshness, {}, ""},  FacetPlace{Facet::kRegion, {}, ""}};
  layout.pages = {
      std::vector<FacetPlace>{{Facet::kPlace, {}, ""}, {Facet::kNetworks, {}, ""}},
      std::vector<FacetPlace>{{Facet::kPlatforms, {}, ""}, {Facet::kInterests, {}, ""}}};
  layout.interests = built_in_interests();
  layout.platforms = built_in_platforms();
  return layout;
}

std::optional<CategoryLayout> parse_layout(std::string_view text, const std::string& file,
                                           Diagnostics& diagnostics) {
  // A new parser for each call, so the page and failure state never carry over from an earlier
  // file.
  return LayoutParser(file, diagnostics).run(text);
}

}  // namespace bbsdir::tools
