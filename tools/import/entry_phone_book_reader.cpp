// Read by hand: the INI libraries would merge the blocks, which all carry
// the same section name, [entry]; here each block is one call.
#include <map>

#include "tools/compiler/source_text.h"
#include "tools/import/phone_book_readers.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/protocols.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {

namespace {

// One [entry] block: the line its header stands on, for messages, and the keys given under it.
struct Entry {
  int line = 0;
  std::map<std::string, std::string> keys;  // folded key -> value; the first wins
};

bool is_entry_header(std::string_view line) {
  // Folded, so "[ENTRY]" matches too; the caller trims the ends, but a blank inside the brackets
  // fails.
  return fold_case(line) == "[entry]";
}

bool is_comment(std::string_view line) {
  // An empty line counts as a comment, so blank lines are passed over alike.
  return line.empty() || line.front() == '#' || line.front() == ';';
}

std::string value(const Entry& entry, const char* key) {
  const auto found = entry.keys.find(key);
  return found == entry.keys.end() ? "" : found->second;
}

// Absent keys read as "", so a block without method, address or port still gets a service made
// from empty values.
ImportedBoard board_of(const Entry& entry, const std::string& file) {
  ImportedBoard imported;
  imported.where = at_line(file, entry.line);
  Board& board = imported.board;
  board.name = clean_text(value(entry, "name"));
  add_service(board, make_service(protocol_of_method(value(entry, "method")),
                                  value(entry, "address"), value(entry, "port")));
  return imported;
}

}  // namespace

// Only the first line that is neither blank nor comment decides: a file opening with a key line is
// not of this kind.
bool looks_like_entry_phone_book(std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    line = trim_blanks(line);
    if (!is_comment(line)) return is_entry_header(line);
  }
  return false;
}

ListRead read_entry_phone_book(std::string_view text, const std::string& file,
                               Diagnostics& diagnostics, std::size_t limit) {
  std::vector<Entry> entries;
  const std::vector<std::string_view> lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trim_blanks(lines[i]);
    const int number = static_cast<int>(i) + 1;
    if (is_comment(line)) continue;
    if (is_entry_header(line)) {
      entries.push_back(Entry{number, {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    // A key line before any [entry], or a line without '=', is warned about and skipped, never an
    // error.
    if (equals == std::string_view::npos || entries.empty()) {
      diagnostics.warning(at_line(file, number), entries.empty()
                                                     ? "before the first [entry]; ignored"
                                                     : "neither [entry] nor KEY = VALUE; ignored");
      continue;
    }
    // Keys are folded and try_emplace keeps the first, so "Name = A" then "name = B" leaves A.
    entries.back().keys.try_emplace(fold_case(trim_blanks(line.substr(0, equals))),
                                    std::string(trim_blanks(line.substr(equals + 1))));
  }
  ListRead read;
  if (entries.empty()) {
    diagnostics.error(file, "no [entry]; a phone book of this kind holds one per call");
    return read;
  }
  // Nameless entries are dropped with a warning; add returning false means the limit is reached
  // and reading stops.
  for (const Entry& entry : entries) {
    ImportedBoard board = board_of(entry, file);
    if (board.board.name.empty()) {
      diagnostics.warning(board.where, "an entry without a name; left out");
      continue;
    }
    if (!read.add(std::move(board), limit)) break;
  }
  return read;
}

}  // namespace bbsdir::tools
