/*
 * Reads and writes the board list, a text source with one DETAIL | NAME | CATEGORIES line per
 * board. parse_board_lines turns lines into BoardLine values and reports every bad line.
 * parse_board_list gives nothing when this call added an error. board_records resolves category
 * names into page bits through CategoryIndex. render_board_list writes records back as aligned
 * text, and detail_name_for derives a detail file name from a board name.
 */
#include "tools/compiler/board_list.h"

#include <algorithm>
#include <cctype>

#include "console/utf8.h"
#include "formats/data_names.h"
#include "tools/compiler/fields.h"
#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

namespace {

constexpr std::string_view kNoDetail = "-";
// The name field includes its NUL, so it holds one byte less than its size.
constexpr std::size_t kLongestName = kNameFieldSize - 1;

// The first character must be alphanumeric, so "my_board.2" passes while "-x", ".x" and the empty
// name fail.
bool valid_detail_name(std::string_view name) {
  const auto allowed = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  };
  return !name.empty() && std::isalnum(static_cast<unsigned char>(name.front())) &&
         std::all_of(name.begin(), name.end(), allowed);
}

bool decode_field(std::string_view text, std::string_view whole_line, int line,
                  const std::string& label, std::string& out, Diagnostics& diagnostics) {
  SourceString value;
  std::string error;
  // The error, the whole line and the field go to columns_from_line_start, so the message is
  // placed within the full line.
  if (!decode_source_string(text, ShownBy::kScreen, value, error)) {
    diagnostics.error(at_line(label, line), columns_from_line_start(error, whole_line, text));
    return false;
  }
  // A value without its marker, or one left unterminated, is rejected; the message names \c and
  // \z.
  if (!value.marker || value.unterminated) {
    diagnostics.error(at_line(label, line), "\\c and \\z mean nothing in the board list");
    return false;
  }
  out = value.bytes;
  return true;
}

// `text` is the trimmed line, a view into `whole_line`.
std::optional<BoardLine> parse_line(std::string_view text, std::string_view whole_line, int line,
                                    const std::string& label, Diagnostics& diagnostics) {
  const std::string where = at_line(label, line);
  const std::vector<std::string_view> fields = split_unescaped(text, '|');
  // "a | Name" is accepted with no categories, while a single field or four fields are errors.
  if (fields.size() < 2 || fields.size() > 3) {
    diagnostics.error(where, "expected DETAIL | NAME | CATEGORIES");
    return std::nullopt;
  }
  BoardLine board;
  board.line = line;
  const std::string_view detail = trim_field(fields[0]);
  if (detail != kNoDetail) {
    if (!valid_detail_name(detail)) {
      diagnostics.error(where, "detail name \"" + std::string(detail) +
                                   "\" may hold only letters, digits, '.', '_' and '-'");
      return std::nullopt;
    }
    board.detail = detail;
  }
  if (!decode_field(trim_field(fields[1]), whole_line, line, label, board.name, diagnostics))
    return std::nullopt;
  // The limit counts decoded bytes, not characters: 20 two-byte UTF-8 characters make 40 bytes and
  // are rejected.
  if (board.name.size() > kLongestName) {
    diagnostics.error(
        where, "the name is " + std::to_string(board.name.size()) + " characters; at most 34 fit");
    return std::nullopt;
  }
  if (fields.size() == 3) {
    for (std::string_view category : split_unescaped(fields[2], ',')) {
      category = trim_field(category);
      // Empty entries are skipped, so "a,,b," gives two categories.
      if (category.empty()) continue;
      std::string decoded;
      if (!decode_field(category, whole_line, line, label, decoded, diagnostics))
        return std::nullopt;
      board.categories.push_back(decoded);
    }
  }
  return board;
}

// Pads by characters, not bytes, so UTF-8 names line up; text already long enough is returned
// unchanged.
std::string padded(std::string text, std::size_t to) {
  const std::size_t have = count_characters(text);
  if (have < to) text.append(to - have, ' ');
  return text;
}

}  // namespace

std::vector<BoardLine> parse_board_lines(std::string_view text, const std::string& label,
                                         Diagnostics& diagnostics) {
  std::vector<BoardLine> boards;
  bool ok = true;
  const std::vector<std::string_view> lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trim_field(lines[i]);
    // Skipped lines are still counted, so each board's line number i + 1 matches the file.
    if (line.empty() || line.front() == '#') continue;
    if (auto board = parse_line(line, lines[i], static_cast<int>(i + 1), label, diagnostics)) {
      boards.push_back(std::move(*board));
    } else {
      ok = false;
    }
  }
  // The count limit is checked only when every line parsed, so a bad line is not followed by a
  // count error.
  if (ok && boards.size() > static_cast<std::size_t>(kMaxRecords))
    diagnostics.error(label,
                      std::to_string(boards.size()) + " boards; a directory holds at most 32767");
  return boards;
}

std::optional<std::vector<BoardLine>> parse_board_list(std::string_view text,
                                                       const std::string& label,
                                                       Diagnostics& diagnostics) {
  const int errors_before = diagnostics.errors();
  std::vector<BoardLine> boards = parse_board_lines(text, label, diagnostics);
  // Success is judged only by errors added during this call, so errors reported earlier do not
  // make it fail.
  if (diagnostics.errors() > errors_before) return std::nullopt;
  return boards;
}

std::optional<std::vector<DirectoryRecord>> board_records(const std::vector<BoardLine>& boards,
                                                          const std::string& label,
                                                          const CategoryIndex& categories,
                                                          Diagnostics& diagnostics,
                                                          std::uint32_t pages_in_error) {
  std::vector<DirectoryRecord> records;
  bool ok = true;
  int unchecked = 0;
  for (const BoardLine& board : boards) {
    PageBits bits{};
    for (const std::string& category : board.categories) {
      std::string error, warning;
      if (!categories.resolve(category, bits, error, warning)) {
        ok = false;
        // While a page file has errors, unresolved categories are only counted and warnings are
        // dropped, which avoids a flood caused by that page. The board still gets a record, but
        // the result is empty.
        if (pages_in_error != 0) {
          ++unchecked;
          continue;
        }
        diagnostics.error(at_line(label, board.line), error);
      }
      if (!warning.empty() && pages_in_error == 0)
        diagnostics.warning(at_line(label, board.line), warning);
    }
    // The aggregate order puts bits[1] and bits[2] before bits[0].
    records.push_back({board.name, bits[1], bits[2], bits[0]});
  }
  if (unchecked > 0) {
    std::string pages;
    for (int page = 0; page < 3; ++page)
      if ((pages_in_error >> page) & 1u)
        pages += (pages.empty() ? "" : ", ") + page_file_name(page);
    diagnostics.warning(label, std::to_string(unchecked) +
                                   (unchecked == 1 ? " category names" : " categories name") +
                                   " no option while " + pages +
                                   " has errors; not reported one by one");
  }
  if (!ok) return std::nullopt;
  return records;
}

std::string render_board_list(const std::vector<DirectoryRecord>& records,
                              const std::vector<std::string>& details,
                              const CategoryIndex& categories, bool init_is_raw) {
  std::string text =
      "# One board a line, in the menu's order: DETAIL | NAME | CATEGORIES\n"
      "# DETAIL is details/DETAIL.txt (- for none); CATEGORIES are option labels\n"
      "# of the selection pages or pN:B (bit B of page N), separated by commas.\n";
  if (init_is_raw)
    text +=
        "# init is taken from raw/init as it is: names and categories here are for reading only.\n";
  std::vector<std::string> names;
  // details is indexed alongside records, so it needs one entry per record. The width starts at 1
  // so the "-" for no detail fits.
  std::size_t detail_width = 1, name_width = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Names are escaped for '|' so they read back as one field. Widths are measured on this
    // encoded text because that is what gets written.
    names.push_back(encode_source_string(SourceString{records[i].name, true, false},
                                         EncodeContext{"|", true, true, true}));
    detail_width = std::max(detail_width, details[i].size());
    name_width = std::max(name_width, count_characters(names.back()));
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const DirectoryRecord& record = records[i];
    std::string line =
        padded(details[i].empty() ? std::string(kNoDetail) : details[i], detail_width) + " | " +
        padded(names[i], name_width) + " |";
    std::string separator = " ";
    for (const std::string& name :
         categories.names_of({record.page0_bits, record.page1_bits, record.page2_bits})) {
      line += separator + encode_source_string(SourceString{name, true, false},
                                               EncodeContext{"|,", true, true, false});
      separator = ", ";
    }
    // Removes the padding left at the end when a board has no categories; " |" keeps the line from
    // emptying.
    while (line.back() == ' ')
      line.pop_back();
    text += line + "\n";
  }
  return text;
}

// Lowercases ASCII letters and digits and turns each run of other bytes into one '-', never
// leading or trailing: "The Big BBS!" gives "the-big-bbs". A name with neither gives "board".
std::string detail_name_for(std::string_view board_name) {
  std::string name;
  for (char c : board_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && std::isalnum(byte)) {
      name.push_back(static_cast<char>(std::tolower(byte)));
    } else if (!name.empty() && name.back() != '-') {
      name.push_back('-');
    }
  }
  while (!name.empty() && name.back() == '-')
    name.pop_back();
  return name.empty() ? "board" : name;
}

}  // namespace bbsdir::tools
