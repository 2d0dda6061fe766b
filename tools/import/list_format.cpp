/*
 * Reads one input list. read_list_file loads the bytes, and read_list_bytes then works in a fixed
 * order: it rejects blank or binary input, converts the bytes to UTF-8 with to_utf8, takes the
 * format from the options or from detect_format, and hands the text to that format's reader. After
 * the reader returns, it reports a reader that stopped at the board limit and tidies every board's
 * fields to their length limits. The Diagnostics error count is compared before and after the
 * reader runs, so warnings alone never fail a list. A ListFile has ok set only when no new error
 * was reported and at least one board was read.
 */
#include "tools/import/list_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "tools/base/file_io.h"
#include "tools/compiler/source_text.h"
#include "tools/import/csv_list_reader.h"
#include "tools/import/ini_list_reader.h"
#include "tools/import/json_list_reader.h"
#include "tools/import/phone_book_readers.h"
#include "tools/import/text_encoding.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

// A text list holds no NUL and next to no control bytes; tab, line ends,
// form feed, the DOS end-of-file mark and ESC (ANSI colour in a comment) pass.
bool looks_binary(std::string_view bytes) {
  // A single NUL anywhere is enough to call the input binary, whatever else it holds.
  if (bytes.find('\0') != std::string_view::npos) return true;
  // The controls that count, as a table: a list is read through once for
  // them, without a test a byte.
  static constexpr auto kStray = [] {
    // The table is built once at compile time. Index 0 stays 0 because NUL has already been
    // handled above.
    std::array<std::uint8_t, 256> stray{};
    for (int byte = 1; byte < 0x20; ++byte)
      stray[byte] = 1;
    for (int kept : {0x09, 0x0A, 0x0D, 0x0C, 0x1A, 0x1B})  // tab, LF, CR, FF, EOF, ESC
      stray[kept] = 0;
    return stray;
  }();
  const auto controls =
      static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        return kStray[static_cast<unsigned char>(c)] != 0;
      }));
  // The input is binary when more than one byte in twenty is a stray control. With 100 bytes, 6
  // strays give 120 > 100, so the input is binary; 5 strays give 100, which is not more than 100,
  // so the input is still text.
  return controls * 20 > bytes.size();
}

// Returns the first line that is not blank, trimmed, or an empty view when every line is blank.
std::string_view first_content_line(std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    line = trim_blanks(line);
    if (!line.empty()) return line;
  }
  return {};
}

// Only the four keys the INI reader uses count here. A sectionless KEY=VALUE file is taken as INI
// only if it names one of them, and the INI reader then reports that the file has no [section].
bool is_ini_key_line(std::string_view line) {
  const std::size_t end = line.find_first_of("=:");
  if (end == std::string_view::npos) return false;
  const std::string key = fold_case(trim_blanks(line.substr(0, end)));
  return key == "address" || key == "port" || key == "connectiontype" || key == "comment";
}

// Each single field is cut to kFieldLimit. The description is limited as a whole: each line is cut
// with only the room left as its limit. For example, with a limit of 100 and lines of 60, 60 and
// 10, the lines become 60 and 40 bytes, and the third line brings the warning and is dropped.
void tidy(ImportedBoard& imported, Diagnostics& diagnostics) {
  Board& board = imported.board;
  const std::string& where = imported.where;
  auto cut = [&](std::string& field, const char* name) {
    field = cut_field(std::move(field), kFieldLimit, name, where, diagnostics);
  };
  cut(board.name, "the name");
  cut(board.web, "the web address");
  cut(board.location, "the location");
  cut(board.country, "the country");
  cut(board.software, "the software");
  cut(board.sysop, "the sysop");
  cut(board.new_user_login, "the new-user login");
  for (Service& service : board.services)
    cut(service.address, "an address");
  for (std::string& network : board.networks)
    cut(network, "a network");
  std::size_t total = 0;
  std::vector<std::string> kept;
  for (std::string& line : board.description) {
    if (total >= kDescriptionLimit) {
      diagnostics.warning(where, "the description is longer than " +
                                     std::to_string(kDescriptionLimit) + " bytes; cut");
      break;
    }
    line = cut_field(std::move(line), kDescriptionLimit - total, "the description", where,
                     diagnostics);
    total += line.size();
    kept.push_back(std::move(line));
  }
  board.description = std::move(kept);
}

}  // namespace

// "?" comes back only for a value outside the enum.
std::string format_name(ListFormat format) {
  switch (format) {
    case ListFormat::kIni:
      return "ini";
    case ListFormat::kGuideCsv:
      return "guide-csv";
    case ListFormat::kJson:
      return "json";
    case ListFormat::kCsv:
      return "csv";
    case ListFormat::kEntryPhoneBook:
      return "qodem";
    case ListFormat::kTomlPhoneBook:
      return "toml";
  }
  return "?";
}

// Parsing is case-insensitive, and "lst" is accepted as another name for ini.
std::optional<ListFormat> parse_format_name(std::string_view name) {
  const std::string folded = fold_case(name);
  if (folded == "ini" || folded == "lst") return ListFormat::kIni;
  if (folded == "guide-csv") return ListFormat::kGuideCsv;
  if (folded == "json") return ListFormat::kJson;
  if (folded == "csv") return ListFormat::kCsv;
  if (folded == "qodem") return ListFormat::kEntryPhoneBook;
  if (folded == "toml") return ListFormat::kTomlPhoneBook;
  return std::nullopt;
}

// The order of these tests decides between formats that look alike: JSON by its first character,
// then the CSV headers, then the two phone books, and only then INI sections. Bare commas and bare
// INI keys come last.
std::optional<ListFormat> detect_format(std::string_view text) {
  const std::string_view first = first_content_line(text);
  if (first.empty()) return std::nullopt;
  if (first.front() == '{') return ListFormat::kJson;
  if (first.front() == '[') {
    // "[ {" or "[" alone opens a JSON array; "[Board name]" a section.
    std::string_view rest = trim_blanks(first.substr(1));
    // "[", "[{", "[]" and "[\"a\"" are taken as JSON, while "[Alpha]" falls through to the tests
    // below.
    if (rest.empty() || rest.front() == '{' || rest.front() == ']' || rest.front() == '"')
      return ListFormat::kJson;
  }
  // A CSV header wins: a board named "[Alpha]" further down is no INI section.
  if (is_guide_csv_header(first)) return ListFormat::kGuideCsv;
  if (is_csv_header(first)) return ListFormat::kCsv;
  // Phone books of [entry] blocks or [[addresses]] tables would pass for INI sections.
  if (looks_like_entry_phone_book(text)) return ListFormat::kEntryPhoneBook;
  if (looks_like_toml_phone_book(text)) return ListFormat::kTomlPhoneBook;
  // Only ';' comments are skipped here. Any line that starts with '[' and holds a ']' anywhere
  // makes the file INI.
  for (std::string_view line : split_lines(text)) {
    line = trim_blanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.find(']') != std::string_view::npos) return ListFormat::kIni;
  }
  // Commas but no header named: the CSV reader says what the header lacks.
  if (first.find(',') != std::string_view::npos) return ListFormat::kCsv;
  // This is the last resort: a file with no section header but one of the known INI keys on some
  // line.
  for (std::string_view line : split_lines(text))
    if (is_ini_key_line(trim_blanks(line))) return ListFormat::kIni;
  return std::nullopt;
}

ListFile read_list_bytes(std::string_view bytes, const std::string& file,
                         const ListOptions& options, Diagnostics& diagnostics) {
  ListFile result;
  // A file of nothing but spaces, tabs, line ends and form feeds counts as empty.
  if (bytes.find_first_not_of(" \t\r\n\f") == std::string_view::npos) {
    diagnostics.error(file, "the file is empty");
    return result;
  }
  if (looks_binary(bytes)) {
    diagnostics.error(file, "binary data, not a BBS list");
    return result;
  }
  Transcoded text = to_utf8(bytes, options.encoding);
  if (!text.error.empty()) {
    diagnostics.error(file, text.error);
    return result;
  }
  result.encoding = text.encoding;
  if (text.undecodable > 0)
    diagnostics.warning(file, std::to_string(text.undecodable) + " bytes have no character in " +
                                  text.encoding + "; each became U+FFFD");
  // A format given in the options skips detection altogether.
  const auto format = options.format ? options.format : detect_format(text.text);
  if (!format) {
    diagnostics.error(file,
                      "cannot tell the list's format; name it with --format ini, guide-csv, json, "
                      "csv, qodem or toml");
    return result;
  }
  result.format = *format;
  // The error count is taken here so that only errors from this reader, or from the limit check
  // below, count against this file.
  const int errors_before = diagnostics.errors();
  switch (*format) {
    case ListFormat::kIni:
      result.read = read_ini_list(text.text, file, diagnostics, options.most_boards);
      break;
    case ListFormat::kJson:
      result.read = read_json_list(text.text, file, diagnostics, options.most_boards);
      break;
    case ListFormat::kGuideCsv:
    case ListFormat::kCsv:
      result.read = read_csv_list(text.text, file, diagnostics, options.most_boards);
      break;
    case ListFormat::kEntryPhoneBook:
      result.read = read_entry_phone_book(text.text, file, diagnostics, options.most_boards);
      break;
    case ListFormat::kTomlPhoneBook:
      result.read = read_toml_phone_book(text.text, file, diagnostics, options.most_boards);
      break;
  }
  // Running past the limit is an error, so a list that overflows is not ok.
  if (!result.read.stopped_at.empty())
    diagnostics.error(result.read.stopped_at,
                      "more than " + std::to_string(kMostBoardsRead) +
                          " boards in the lists; a directory holds at most " +
                          std::to_string(kMaxRecords) + ", so reading stops here");
  // On a new error the result goes back with ok false and its boards untidied.
  if (diagnostics.errors() > errors_before) return result;
  if (result.read.boards.empty()) {
    diagnostics.error(file, "no boards in the list");
    return result;
  }
  for (ImportedBoard& board : result.read.boards)
    tidy(board, diagnostics);
  result.ok = true;
  return result;
}

// A file that cannot be read gives a default ListFile, which has ok false and no boards.
ListFile read_list_file(const std::string& path, const ListOptions& options,
                        Diagnostics& diagnostics) {
  std::string reason;
  const std::optional<std::string> bytes = read_whole_file(path, &reason);
  if (!bytes) {
    diagnostics.error(path, "cannot read the file: " + reason);
    return {};
  }
  return read_list_bytes(*bytes, path, options, diagnostics);
}

}  // namespace bbsdir::tools
