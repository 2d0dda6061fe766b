#include "tools/composer/name_shortening.h"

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
bool abbreviate_last(std::vector<std::string>& words) {
  for (std::size_t end = words.size(); end > 0; --end) {
    for (const Abbreviation& entry : kAbbreviations) {
      const std::vector<std::string> phrase = words_of(entry.word);
      if (phrase.size() > end) continue;
      const std::size_t start = end - phrase.size();
      bool same = true;
      for (std::size_t k = 0; k < phrase.size() && same; ++k) {
        std::string word = fold_case(words[start + k]);
        // Punctuation after the phrase stays ("Systems," -> "Sys.,").
        while (k + 1 == phrase.size() && !word.empty() &&
               (word.back() == ',' || word.back() == ':'))
          word.pop_back();
        same = word == phrase[k];
      }
      if (!same) continue;
      const std::string tail =
          words[end - 1].substr(fold_case(words[end - 1]).find_last_not_of(",:") + 1);
      if (std::string(entry.short_form) + tail == words[end - 1]) continue;
      words.erase(words.begin() + static_cast<long>(start), words.begin() + static_cast<long>(end));
      words.insert(words.begin() + static_cast<long>(start), entry.short_form + tail);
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

std::string cut_to(std::string_view name, std::size_t limit) {
  std::string cut = first_characters(name, limit);
  if (cut.size() < name.size() && name[cut.size()] != ' ') {
    // Back to a word break when one lies in the last third.
    const std::size_t space = cut.rfind(' ');
    if (space != std::string::npos && count_characters(cut.substr(0, space)) * 3 >= limit * 2)
      cut.resize(space);
  }
  while (!cut.empty() &&
         (cut.back() == ' ' || cut.back() == ',' || cut.back() == '-' || cut.back() == '&'))
    cut.pop_back();
  return cut;
}

}  // namespace

std::string shorten_name(std::string_view name, std::size_t limit) {
  if (count_characters(name) <= limit) return std::string(name);
  std::vector<std::string> words = words_of(name);
  while (count_characters(joined(words)) > limit && abbreviate_last(words)) {
  }
  const std::string abbreviated = joined(words);
  if (count_characters(abbreviated) <= limit) return abbreviated;
  return cut_to(abbreviated, limit);
}

}  // namespace bbsdir::tools
