#include "tools/web/service_links.h"

#include <algorithm>
#include <charconv>

namespace bbsdir::web {

namespace {

struct CallScheme {
  std::string_view label;  // as the detail screen names the service
  std::string_view scheme;
};

constexpr CallScheme kCallSchemes[] = {
    {"Telnet", "telnet"},
    {"SSH", "ssh"},
    {"RLogin", "rlogin"},
};
constexpr std::string_view kWebLabel = "Web";
constexpr std::string_view kPortSeparator = ", port ";
constexpr std::string_view kCutMark = "...";

bool is_host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == ':';
}

// "host" or "host, port N" as a host and port ("" and 0 when it is neither).
std::pair<std::string_view, int> host_and_port(std::string_view value) {
  std::string_view host = value;
  int port = 0;
  if (const std::size_t at = value.find(kPortSeparator); at != std::string_view::npos) {
    host = value.substr(0, at);
    const std::string_view digits = value.substr(at + kPortSeparator.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
      return {"", 0};
  }
  if (host.empty() || !std::all_of(host.begin(), host.end(), is_host_character)) return {"", 0};
  // A handler may pass the host to a program's command line: never as an option.
  if (host.front() == '-') return {"", 0};
  return {host, port};
}

bool starts_with_folded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
  }
  return true;
}

std::optional<std::string> web_address(std::string_view value) {
  if (!starts_with_folded(value, "http://") && !starts_with_folded(value, "https://"))
    return std::nullopt;
  const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x7F;
  });
  if (!printable) return std::nullopt;
  return std::string(value);
}

// A dotted field on a screen row: "  Label ....... value".
struct DottedField {
  std::string_view label;
  std::string_view value;
  int value_column = 0;  // from 1
};

std::optional<DottedField> dotted_field(std::string_view row) {
  const std::size_t label_start = row.find_first_not_of(' ');
  const std::size_t dots = row.find(" .", label_start);
  if (label_start == std::string_view::npos || dots == std::string_view::npos) return std::nullopt;
  std::size_t at = dots + 1;
  while (at < row.size() && row[at] == '.')
    ++at;
  if (at >= row.size() || row[at] != ' ') return std::nullopt;
  const std::size_t value_start = row.find_first_not_of(' ', at);
  if (value_start == std::string_view::npos) return std::nullopt;
  const std::size_t value_end = row.find_last_not_of(' ') + 1;
  return DottedField{row.substr(label_start, dots - label_start),
                     row.substr(value_start, value_end - value_start),
                     static_cast<int>(value_start) + 1};
}

std::string row_bytes(const Frame& frame, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column)
    text.push_back(static_cast<char>(frame.at(column, row).glyph));
  return text;
}

// The row's text from `column` (from 1) on, without its trailing blanks.
std::string trimmed_from(const std::string& text, int column) {
  const std::size_t end = text.find_last_not_of(' ');
  const auto from = static_cast<std::size_t>(column - 1);
  return end == std::string::npos || end < from ? "" : text.substr(from, end + 1 - from);
}

// A row that goes on with the value above: blank up to the value's column,
// not blank there.
bool continues_at(const std::string& text, int column) {
  const auto from = static_cast<std::size_t>(column - 1);
  return text.find_first_not_of(' ') == from;
}

CellLink value_cells(const std::string& text, int row, int column) {
  const int last = column + static_cast<int>(trimmed_from(text, column).size()) - 1;
  return CellLink{row, column, last, "", ""};
}

}  // namespace

std::optional<std::string> service_address(std::string_view label, std::string_view value) {
  if (label == kWebLabel) return web_address(value);
  for (const CallScheme& call : kCallSchemes) {
    if (label != call.label) continue;
    const auto [host, port] = host_and_port(value);
    if (host.empty()) return std::nullopt;
    // An IPv6 address takes brackets, so its colons are not read as a port.
    const bool ipv6 = host.find(':') != std::string_view::npos;
    std::string address = std::string(call.scheme) + "://";
    address += ipv6 ? "[" + std::string(host) + "]" : std::string(host);
    if (port != 0) address += ":" + std::to_string(port);
    return address;
  }
  return std::nullopt;
}

std::vector<CellLink> service_links(const Frame& frame) {
  std::vector<CellLink> links;
  for (int row = 1; row <= kRows; ++row) {
    const std::string text = row_bytes(frame, row);
    const auto field = dotted_field(text);
    if (!field) continue;
    // A value too long for its row goes on under itself: a web address
    // broken inside the word, a host and port at the blank between them.
    const bool web = field->label == kWebLabel;
    std::string value(field->value);
    std::vector<CellLink> cells = {value_cells(text, row, field->value_column)};
    for (int next = row + 1; next <= kRows; ++next) {
      const std::string more = row_bytes(frame, next);
      if (!continues_at(more, field->value_column)) break;
      cells.push_back(value_cells(more, next, field->value_column));
      value += (web ? "" : " ") + trimmed_from(more, field->value_column);
    }
    // A value cut short for want of room ends in "...": no address to call.
    if (value.ends_with(kCutMark)) continue;
    const auto address = service_address(field->label, value);
    if (!address) continue;
    for (CellLink& link : cells) {
      link.href = *address;
      links.push_back(std::move(link));
    }
  }
  return links;
}

}  // namespace bbsdir::web
