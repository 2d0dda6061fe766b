/*
 * Splits source lines into blank-separated fields, with a backslash and the character after it
 * always kept together. next_field trims, takes characters up to the first blank that is not
 * escaped, and leaves the remainder trimmed. trim_field keeps a trailing blank that is escaped.
 * split_unescaped cuts at each separator that is not escaped.
 */
#include "tools/compiler/fields.h"

namespace bbsdir::tools {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// True when the character at `index` is escaped by an odd run of backslashes before it.
bool escaped(std::string_view text, std::size_t index) {
  std::size_t backslashes = 0;
  while (index > backslashes && text[index - backslashes - 1] == '\\')
    ++backslashes;
  return backslashes % 2 == 1;
}

}  // namespace

std::string_view trim_field(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  // Only the end needs the escape test; leading blanks are always removed.
  while (!text.empty() && is_blank(text.back()) && !escaped(text, text.size() - 1))
    text.remove_suffix(1);
  return text;
}

std::string_view next_field(std::string_view& rest) {
  rest = trim_field(rest);
  std::size_t end = 0;
  while (end < rest.size() && !is_blank(rest[end]))
    end += rest[end] == '\\' ? 2 : 1;
  end = std::min(end, rest.size());
  const std::string_view field = rest.substr(0, end);
  rest = trim_field(rest.substr(end));
  return field;
}

std::vector<std::string_view> split_unescaped(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Skipping the character after a backslash keeps an escaped separator inside its part.
      ++i;
    } else if (text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last part is always pushed. Empty text gives one empty part, and `a,` gives `a` and an
  // empty part.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace bbsdir::tools
