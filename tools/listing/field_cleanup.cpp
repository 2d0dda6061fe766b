/*
 * Tidies text taken from board lists: it collapses or removes blanks, strips addresses, cuts long
 * fields on a character boundary, splits host and port, and writes dates as yyyy-mm-dd. The blank
 * handling walks the text piece by piece through passed_blank. That function skips a whole run of
 * visible ASCII at once and otherwise decodes one code point, so clean_text and without_blanks
 * copy pieces by byte range without re-encoding them. fold_case and equals_folded share
 * folded_byte, so a string folded once compares equal to any text that folds to it.
 */
#include "tools/listing/field_cleanup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "console/utf8.h"

namespace bbsdir::tools {

namespace {

bool is_blank_code_point(char32_t c) {
  // Space and the ASCII controls from tab through carriage return count as blanks; above ASCII,
  // the listed Unicode spaces do.
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');  // tab, LF, VT, FF, CR
  return c == 0x00A0 || c == 0x2007 || c == 0x202F || c == 0x3000 || c == 0xFEFF ||
         (c >= 0x2000 && c <= 0x200B);
}

// Appends the bytes of `text` from `start` to `end`: one byte without the
// call a substring append makes.
void append_bytes(std::string& out, std::string_view text, std::size_t start, std::size_t end) {
  if (end == start + 1)
    out.push_back(text[start]);
  else
    out.append(text.data() + start, end - start);
}

// Where the run of ASCII other than blanks that starts at `from` ends: most
// of any list is such runs, and they are copied whole, not a code point at a
// time.
std::size_t end_of_visible_ascii(std::string_view text, std::size_t from) {
  // One unsigned subtraction keeps bytes 0x21 through 0x7F and stops at a space, a control byte or
  // any byte of 0x80 and up, that is, any byte of a multibyte character.
  const auto end =
      std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                   [](char c) { return static_cast<unsigned char>(c - 0x21) >= 0x5F; });
  return static_cast<std::size_t>(end - text.begin());
}

// Moves `at` past the next piece of `text`, a run of visible ASCII or else
// one code point; true when that was a blank.
bool passed_blank(std::string_view text, std::size_t& at) {
  if (const std::size_t end = end_of_visible_ascii(text, at); end > at) {
    at = end;
    return false;
  }
  // An empty run means the next byte is a space, a control or the start of a multibyte character,
  // so one code point is decoded and tested.
  return is_blank_code_point(next_code_point(text, at));
}

// How fold_case folds one byte.
char folded_byte(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool all_digits(std::string_view text) {
  // Empty text is not all digits, so a missing part fails every check built on this.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

int number(std::string_view text) {
  int value = 0;
  // On a parse failure the value stays 0; callers bound the digit count first, so the value fits
  // an int.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string clean_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (passed_blank(text, i)) {
      // A blank sets pending only once something has been written, so leading blanks vanish. A
      // pending space is written only before the next visible piece, so trailing blanks vanish
      // too: "  a \t b  " gives "a b".
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    append_bytes(out, text, start, i);
  }
  return out;
}

std::string without_blanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (!passed_blank(text, i)) append_bytes(out, text, start, i);
  }
  return out;
}

std::string clean_address(std::string_view text) {
  std::string out = without_blanks(text);
  const std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) out.erase(0, scheme + 3);
  while (!out.empty() && out.back() == '/')
    out.pop_back();
  return out;
}

std::string cut_field(std::string text, std::size_t limit, std::string_view field,
                      const std::string& where, Diagnostics& diagnostics) {
  if (text.size() <= limit) return text;
  // text[limit] is the first byte dropped; stepping back while it is a UTF-8 continuation byte
  // (10xxxxxx) keeps a character from being split. With limit 400 and a two-byte character
  // starting at byte 399, end becomes 399.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  // The warning gives both the original length and the length kept.
  diagnostics.warning(where, std::string(field) + " is " + std::to_string(text.size()) +
                                 " bytes long; cut to " + std::to_string(end));
  text.resize(end);
  return text;
}

std::optional<int> parse_port(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  // Only ASCII spaces are trimmed. The length is checked before parsing, so a long digit string
  // never reaches number, and "0" and "70000" fail the range check.
  if (!all_digits(text) || text.size() > 5) return std::nullopt;
  const int value = number(text);
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

HostPort split_host_port(std::string_view address) {
  HostPort result;
  // "[::1]:2323" gives host "::1" and port 2323; a port that does not parse leaves 0. Without a
  // closing bracket the text is handled like any other address.
  if (address.starts_with('[')) {
    const std::size_t close = address.find(']');
    if (close != std::string_view::npos) {
      result.host = std::string(address.substr(1, close - 1));
      if (close + 1 < address.size() && address[close + 1] == ':')
        result.port = parse_port(address.substr(close + 2)).value_or(0);
      return result;
    }
  }
  // "fe80::1" has more than one colon, so it stays whole as the host, with port 0.
  const std::size_t colon = address.rfind(':');
  // Two colons or more without brackets: an IPv6 address, no port.
  if (colon == std::string_view::npos || address.find(':') != colon) {
    result.host = std::string(address);
    return result;
  }
  // "bbs.example.org:23" gives port 23; "bbs.example.org:abc" still has its host cut at the colon,
  // and its port stays 0.
  if (const auto port = parse_port(address.substr(colon + 1))) {
    result.host = std::string(address.substr(0, colon));
    result.port = *port;
  } else {
    result.host = std::string(address.substr(0, colon));
  }
  return result;
}

std::string one_line(std::string_view text) {
  // Works byte by byte: bytes from 0x80 up are untouched, so UTF-8 characters survive.
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return line;
}

std::vector<std::string_view> comma_parts(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Looping while start is at most the size gives a trailing comma a final empty part, and empty
  // text gives one empty part.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

std::string fold_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = folded_byte(c);
  return out;
}

bool equals_folded(std::string_view folded, std::string_view text) {
  // Only `text` is folded; `folded` is compared exactly as given.
  return folded.size() == text.size() &&
         std::equal(text.begin(), text.end(), folded.begin(),
                    [](char c, char f) { return folded_byte(c) == f; });
}

std::string normalize_date(std::string_view text) {
  // clean_text first drops surrounding blanks and collapses inner ones, so "  2026-11-30 " parses.
  const std::string date = clean_text(text);
  auto part = [&](std::size_t from, std::size_t length) {
    // A part reaching past the end is an empty view, which all_digits rejects.
    return date.size() >= from + length ? std::string_view(date).substr(from, length)
                                        : std::string_view();
  };
  // A day the calendar has (no 31 November, 29 February in leap years only),
  // in the years a board list can speak of.
  auto valid = [](int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // year_month_day::ok rejects month 0, day 0 and days past the month's end, such as 29 February
    // 2026.
    return year >= 1970 && year <= 2999 && date.ok();
  };
  auto written = [](int year, int month, int day) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return std::string(out);
  };
  // yyyy-mm-dd or yyyy/mm/dd, with anything after (a time).
  if (all_digits(part(0, 4)) && (date.size() >= 10) && (date[4] == '-' || date[4] == '/') &&
      date[7] == date[4] && all_digits(part(5, 2)) && all_digits(part(8, 2))) {
    // The size test makes the separator checks at positions 4 and 7 safe: "2026/11/30 10:00" has
    // two equal separators and valid digits, and gives "2026-11-30".
    const int year = number(part(0, 4)), month = number(part(5, 2)), day = number(part(8, 2));
    if (valid(year, month, day)) return written(year, month, day);
    // Text shaped as yyyy-mm-dd that names no real day is no date; the m/d/yyyy form is not tried
    // for it.
    return "";
  }
  // m/d/yyyy, as US lists write it.
  const std::size_t first = date.find('/'), second = date.find('/', first + 1);
  // first <= 2 and a gap of at most 3 allow one or two characters each for month and day;
  // "11/30/2026" gives first 2, second 5 and year_text "2026".
  if (first != std::string::npos && second != std::string::npos && first <= 2 &&
      second - first <= 3) {
    const std::string_view month_text = std::string_view(date).substr(0, first);
    const std::string_view day_text = std::string_view(date).substr(first + 1, second - first - 1);
    const std::string_view year_text = std::string_view(date).substr(second + 1, 4);
    // A year with fewer than four digits after the second slash is refused.
    if (all_digits(month_text) && all_digits(day_text) && all_digits(year_text) &&
        year_text.size() == 4) {
      const int year = number(year_text), month = number(month_text), day = number(day_text);
      if (valid(year, month, day)) return written(year, month, day);
    }
  }
  return "";
}

}  // namespace bbsdir::tools
