/*
 * Builds the text of one board's detail screen. `fields_of` gathers a label and value for each
 * non-empty thing the board has, and `reflow` breaks the name, each value and the description into
 * lines whose width is counted in code points, not bytes. `render_detail_screen` then draws three
 * sections in order: the name box, the fields and the description. Each section may use only the
 * rows of `kDetailRows` that the sections before it left. Fields that do not fit are dropped and a
 * description that does not fit is cut with "...", each reported through `diagnostics`.
 */
#include "tools/composer/detail_screen.h"

#include <algorithm>

#include "console/utf8.h"
#include "tools/composer/screen_lines.h"
#include "tools/listing/cp437_fit.h"
#include "tools/listing/last_check.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

namespace {

constexpr std::size_t kIndent = 2;
constexpr std::size_t kLabelWidth = 19;  // "Location ......... "
// 79 - 2 - 19 leaves 58 columns for a value; `kNameWidth` is 71 and `kTextWidth` is 76.
constexpr std::size_t kValueWidth = kDetailWidth - kIndent - kLabelWidth;
constexpr std::size_t kNameWidth = kDetailWidth - kIndent - 6;  // inside "║  " and "  ║"
constexpr std::size_t kTextWidth = kDetailWidth - kIndent - 1;
constexpr const char* kBoxColour = "1;33";
constexpr const char* kLabelColour = "0;36";
constexpr const char* kValueColour = "1;37";
constexpr const char* kTextColour = "0;37";
constexpr const char* kEllipsis = "...";  // CP437 has no single-character ellipsis

struct Field {
  std::string label;
  std::string value;
};

std::string service_value(const Service& service) {
  if (service.port == 0) return service.address;
  return service.address + ", port " + std::to_string(service.port);
}

// "Helsinki, , Finland" -> "Helsinki, Finland": lists keep a column for a
// state or region most places leave empty.
std::string location_value(std::string_view location) {
  std::string value;
  while (!location.empty()) {
    // `find` returns npos on the last part; taking the minimum makes that part run to the end.
    const std::size_t comma = std::min(location.find(','), location.size());
    std::string_view part = location.substr(0, comma);
    while (!part.empty() && part.front() == ' ')
      part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
      part.remove_suffix(1);
    if (!part.empty()) value += (value.empty() ? "" : ", ") + std::string(part);
    // Past the last part `comma + 1` would exceed the size, so at most the rest is removed.
    // Traced: "Helsinki, , Finland" gives "Helsinki", then a part that trims to nothing and is
    // skipped, then "Finland".
    location.remove_prefix(std::min(comma + 1, location.size()));
  }
  return value;
}

std::vector<Field> fields_of(const Board& board) {
  std::vector<Field> fields;
  auto add = [&](std::string label, const std::string& value) {
    // An empty value gives no field, so absent data takes no row.
    if (!value.empty()) fields.push_back({std::move(label), value});
  };
  for (const Service& service : board.services)
    add(detail_label(service.protocol), service_value(service));
  if (const ServiceCheck* check = best_check(board)) add("Last check", last_check_text(*check));
  add("New user login", board.new_user_login);
  add("Web", board.web);
  add("Location", location_value(board.location));
  add("Software", board_software(board));
  add("System operator", board.sysop);
  if (board.nodes > 0)
    add("Nodes", std::to_string(board.nodes) + (board.nodes == 1 ? " node" : " nodes"));
  std::string networks;
  for (const std::string& network : board.networks)
    networks += (networks.empty() ? "" : ", ") + network;
  add("Networks", networks);
  add("Online since", board.first_online);
  add("Entry updated", board.updated);
  add("Entry verified", board.verified);
  return fields;
}

std::string dotted_label(const std::string& label) {
  // At most 16 bytes of the label plus a space, then dots up to 18 characters, then a space, so
  // every label is 19 wide. For example, "Web" becomes "Web", a space, 14 dots and a space.
  std::string text = label.substr(0, kLabelWidth - 3) + " ";
  while (count_characters(text) < kLabelWidth - 1)
    text += '.';
  return text + " ";
}

// `lines` cut to `count`, the last ending in an ellipsis.
void cut_lines(std::vector<std::string>& lines, std::size_t count, std::size_t width) {
  lines.resize(count);
  if (count == 0) return;
  std::string& last = lines.back();
  // Drops one code point at a time until three more still fit. A 76-wide line under width 76 is
  // trimmed to 73 before the ellipsis.
  while (count_characters(last) + 3 > width) {
    std::size_t i = 0, end = 0;
    const std::size_t keep = count_characters(last) - 1;
    for (std::size_t n = 0; n < keep; ++n) {
      next_code_point(last, i);
      end = i;
    }
    last.resize(end);
  }
  last += kEllipsis;
}

}  // namespace

std::vector<std::string> reflow(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t line_width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ')
      ++i;
    std::string word(text.substr(start, i - start));
    // A word is empty here only when trailing blanks end the text.
    if (word.empty()) break;
    std::size_t word_width = count_characters(word);
    if (line_width > 0 && line_width + 1 + word_width > width) {
      lines.push_back(std::move(line));
      line.clear();
      line_width = 0;
    }
    // When the word is wider than a line, the line before it was already pushed by the check
    // above. For example, a 25-character word at width 10 becomes lines of 10 and 10, and its last
    // 5 characters start the next line.
    while (word_width > width) {  // a word longer than a line: break it
      std::size_t at = 0;
      for (std::size_t n = 0; n < width - line_width - (line_width ? 1 : 0); ++n)
        next_code_point(word, at);
      line += (line_width ? " " : "") + word.substr(0, at);
      lines.push_back(std::move(line));
      line.clear();
      line_width = 0;
      word.erase(0, at);
      word_width = count_characters(word);
    }
    if (word.empty()) continue;
    line += (line_width ? " " : "") + word;
    line_width += (line_width ? 1 : 0) + word_width;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string render_detail_screen(const Board& board, const std::string& where,
                                 Diagnostics& diagnostics) {
  ScreenLines screen;
  const std::string indent(kIndent, ' ');
  std::vector<std::string> name = reflow(board.name, kNameWidth);
  // The name keeps at most three lines, so the box takes at most five rows.
  if (name.size() > 3) cut_lines(name, 3, kNameWidth);
  std::size_t box = 0;
  for (const std::string& line : name)
    box = std::max(box, count_characters(line));
  // The box is as wide as its widest name line plus the two blanks on each side, so `padded` lines
  // up every right edge.
  const std::string rule = repeated("\u2550", static_cast<int>(box + 4));
  screen.line(kBoxColour, indent + "\u2554" + rule + "\u2557");
  for (const std::string& line : name)
    screen.line("", indent + "\u2551  " + padded(line, box) + "  \u2551");
  screen.line("", indent + "\u255a" + rule + "\u255d");

  // Each field's value over as many lines as it takes (an address or a web
  // address too: one cut short cannot be called), under the value's column.
  std::vector<std::pair<std::string, std::string>> field_lines;
  for (const Field& field : fields_of(board)) {
    const std::vector<std::string> value = reflow(field.value, kValueWidth);
    for (std::size_t k = 0; k < value.size(); ++k)
      field_lines.emplace_back(k == 0 ? dotted_label(field.label) : std::string(kLabelWidth, ' '),
                               value[k]);
  }
  // The minus one keeps a row for the blank line written before the fields.
  const std::size_t room_for_fields = kDetailRows - screen.size() - 1;
  if (field_lines.size() > room_for_fields) {
    diagnostics.warning(where, "the board's fields take " + std::to_string(field_lines.size()) +
                                   " lines and the detail screen has room for " +
                                   std::to_string(room_for_fields) + "; the last left out");
    // The fields kept are the first ones in the order `fields_of` gives them, so a value may lose
    // its later lines.
    field_lines.resize(room_for_fields);
  }
  if (!field_lines.empty()) screen.blank();
  for (const auto& [label, value] : field_lines) {
    screen.line(kLabelColour, indent + label);
    screen.more(kValueColour, value);
  }

  std::string description;
  for (const std::string& line : board.description)
    description += (description.empty() ? "" : " ") + line;
  std::vector<std::string> text = reflow(description, kTextWidth);
  // This is `int` because it can be negative. When the fields fill every row they were given, the
  // screen holds 23 rows and the room is 23 - 23 - 1 = -1.
  const int room = kDetailRows - static_cast<int>(screen.size()) - 1;
  if (!text.empty() && room > 0) {
    if (static_cast<int>(text.size()) > room) {
      diagnostics.warning(where, "the description takes " + std::to_string(text.size()) +
                                     " lines and the detail screen has room for " +
                                     std::to_string(room) + "; cut with \"...\"");
      // The cut keeps one row free for the blank line written before the text, which is the same
      // reserve as for the fields.
      cut_lines(text, static_cast<std::size_t>(room), kTextWidth);
    }
    screen.blank();
    for (const std::string& line : text)
      screen.line(kTextColour, indent + line);
  } else if (!text.empty()) {
    diagnostics.warning(where, "no room left for the description on the detail screen");
  }
  // Ends with the attributes reset to "0", so no colour is left set after the screen.
  screen.more("0", "");
  return screen.render();
}

}  // namespace bbsdir::tools
