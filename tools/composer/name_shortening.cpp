#include "tools/composer/name_shortening.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "console/utf8.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

struct Abbreviation {
  const char* word;  // folded
  const char* short_form;
};

// Longest phrases first, so that "bulletin board system" wins over "board".
constexpr Abbreviation kAbbreviations[] = {
    {"bulletin board system", "BBS"},
    {"bulletin board service", "BBS"},
    {"bulletin board", "BBS"},
    {"international", "Intl."},
    {"association", "Assn."},
    {"information", "Info"},
    {"technologies", "Tech."},
    {"technology", "Tech."},
    {"incorporated", "Inc."},
    {"corporation", "Corp."},
    {"department", "Dept."},
    {"university", "Univ."},
    {"computers", "Comp."},
    {"computer", "Comp."},
    {"telecommunications", "Telecom."},
    {"telecommunication", "Telecom."},
    {"communications", "Comm."},
    {"community", "Comm."},
    {"electronic", "Elec."},
    {"entertainment", "Ent."},
    {"mountain", "Mtn."},
    {"national", "Natl."},
    {"software", "Sw."},
    {"systems", "Sys."},
    {"system", "Sys."},
    {"company", "Co."},
    {"network", "Net"},
    {"online", "Onl."},
    {"and", "&"},
};

std::vector<std::string> words_of(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words)
    out += (out.empty() ? "" : " ") + word;
  return out;
}

// Abbreviates the last phrase that can be, in `words`; false when none can.
// Brackets, quotes and punctuation around the phrase stay ("(Systems)," ->
// "(Sys.),").
bool abbreviate_last(std::vector<std::string>& words) {
  constexpr std::string_view kBefore = "([\"'", kAfter = ",:;)]\"'";
  for (std::size_t end = words.size(); end > 0; --end) {
    for (const Abbreviation& entry : kAbbreviations) {
      const std::size_t length = words_of(entry.word).size();
      if (length > end) continue;
      const std::size_t start = end - length;
      const std::string text = joined(
          {words.begin() + static_cast<long>(start), words.begin() + static_cast<long>(end)});
      const std::size_t first = text.find_first_not_of(kBefore);
      const std::size_t last = text.find_last_not_of(kAfter);
      if (first == std::string::npos || last == std::string::npos || last < first) continue;
      if (fold_case(text.substr(first, last + 1 - first)) != entry.word) continue;
      const std::string short_form =
          text.substr(0, first) + entry.short_form + text.substr(last + 1);
      if (short_form == text) continue;
      words.erase(words.begin() + static_cast<long>(start), words.begin() + static_cast<long>(end));
      words.insert(words.begin() + static_cast<long>(start), short_form);
      return true;
    }
  }
  return false;
}

// The first `count` characters of UTF-8 `text`.
std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n)
    next_code_point(text, i);
  return std::string(text.substr(0, i));
}

bool is_separator(char c) {
  return c == ' ' || c == ',' || c == '-' || c == '&' || c == ':' || c == ';' || c == '/';
}

std::string without_trailing_separators(std::string text) {
  while (!text.empty() && is_separator(text.back()))
    text.pop_back();
  return text;
}

char closing_of(char open) {
  return open == '(' ? ')' : ']';
}

// Where the bracket that `text`'s last ')' or ']' closes opens; npos when
// `text` does not end in a closed bracket.
std::size_t trailing_bracket(std::string_view text) {
  if (text.empty() || (text.back() != ')' && text.back() != ']')) return std::string_view::npos;
  const char close = text.back(), open = close == ')' ? '(' : '[';
  int depth = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == close) ++depth;
    if (text[i] == open && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// `text` cut before the first bracket it leaves open, so that what is kept
// of a bracketed part is all of it or none.
std::string without_open_bracket(std::string text) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(' || text[i] == '[') open.push_back(i);
    if (!open.empty() && text[i] == closing_of(text[open.back()])) open.pop_back();
  }
  if (open.empty()) return text;
  std::string before = without_trailing_separators(text.substr(0, open.front()));
  if (!before.empty()) return before;
  // The name starts with the bracket: keep its words, not the lone bracket.
  for (auto at = open.rbegin(); at != open.rend(); ++at)
    text.erase(*at, 1);
  return text;
}

// `name` cut to `limit` characters at a word break (inside a word only when
// the first word alone is longer), with no bracket left open.
std::string cut_at_word(std::string_view name, std::size_t limit) {
  std::string cut = first_characters(name, limit);
  if (cut.size() < name.size() && name[cut.size()] != ' ') {
    const std::size_t space = cut.rfind(' ');
    if (space != std::string::npos && !without_trailing_separators(cut.substr(0, space)).empty())
      cut.resize(space);
  }
  const std::string tidy =
      without_trailing_separators(without_open_bracket(without_trailing_separators(cut)));
  return tidy.empty() ? first_characters(name, limit) : tidy;  // a name of punctuation alone
}

std::string abbreviated(std::string_view name, std::size_t limit) {
  std::vector<std::string> words = words_of(name);
  while (count_characters(joined(words)) > limit && abbreviate_last(words)) {
  }
  return joined(words);
}

struct Shortened {
  std::string text;
  std::string dropped;  // the bracketed parts left out whole, as written
};

Shortened shortened(std::string_view name, std::size_t limit) {
  if (count_characters(name) <= limit) return {std::string(name), ""};
  std::string current(name), dropped;
  while (true) {
    std::string short_form = abbreviated(current, limit);
    if (count_characters(short_form) <= limit) return {short_form, dropped};
    const std::size_t open = trailing_bracket(current);
    const std::string rest =
        open == std::string::npos ? "" : without_trailing_separators(current.substr(0, open));
    if (rest.empty()) return {cut_at_word(short_form, limit), dropped};
    dropped = current.substr(open) + (dropped.empty() ? "" : " " + dropped);
    current = rest;
  }
}

// `name` shortened to leave room for " SUFFIX", and the suffix added; ""
// when that would leave less than half the name.
std::string with_suffix(std::string_view name, std::string_view suffix, std::size_t limit) {
  const std::size_t suffix_length = count_characters(suffix) + 1;
  if (suffix_length * 2 > limit) return "";
  return shortened(name, limit - suffix_length).text + " " + std::string(suffix);
}

}  // namespace

std::string shorten_name(std::string_view name, std::size_t limit) {
  return shortened(name, limit).text;
}

std::vector<MenuName> unique_menu_names(const std::vector<std::string>& names, std::size_t limit) {
  std::vector<Shortened> short_forms;
  std::map<std::string, std::vector<std::size_t>> sharing;  // short form -> boards
  for (std::size_t i = 0; i < names.size(); ++i) {
    short_forms.push_back(shortened(names[i], limit));
    sharing[short_forms.back().text].push_back(i);
  }
  // Boards that lost different bracketed parts get them back.
  std::vector<MenuName> menu(names.size());
  std::map<std::string, int> wanted;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Shortened& short_form = short_forms[i];
    menu[i].name = short_form.text;
    const std::vector<std::size_t>& group = sharing[short_form.text];
    const bool told_apart = !short_form.dropped.empty() &&
                            std::none_of(group.begin(), group.end(), [&](std::size_t other) {
                              return other != i && fold_case(short_forms[other].dropped) ==
                                                       fold_case(short_form.dropped);
                            });
    if (group.size() > 1 && told_apart) {
      if (std::string named = with_suffix(short_form.text, short_form.dropped, limit);
          !named.empty()) {
        menu[i].name = std::move(named);
        menu[i].would_be = short_form.text;
        menu[i].same_as = group[0] != i ? group[0] : group[1];
      }
    }
    ++wanted[menu[i].name];
  }
  // Whatever names are still shared: the first board keeps its name, the
  // others are numbered.
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (taken.insert(menu[i].name).second) continue;
    const std::string shared = menu[i].name;
    for (int n = 2;; ++n) {
      std::string numbered = with_suffix(shared, std::to_string(n), limit);
      if (numbered.empty()) numbered = std::to_string(n);  // a limit too small for both
      if (!taken.contains(numbered) && !wanted.contains(numbered)) {
        menu[i].name = std::move(numbered);
        break;
      }
    }
    taken.insert(menu[i].name);
    if (menu[i].would_be.empty()) menu[i].would_be = shared;
    for (std::size_t k = 0; k < i; ++k)
      if (menu[k].name == shared) menu[i].same_as = k;
  }
  return menu;
}

}  // namespace bbsdir::tools
