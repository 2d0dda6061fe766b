// Read by hand: the INI libraries would merge the blocks, which all carry
// the same section name, [entry]; here each block is one call.
#include <map>

#include "tools/compiler/source_text.h"
#include "tools/import/phone_book_readers.h"
#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

struct Entry {
  int line = 0;
  std::map<std::string, std::string> keys;  // folded key -> value; the first wins
};

bool is_entry_header(std::string_view line) {
  return fold_case(line) == "[entry]";
}

bool is_comment(std::string_view line) {
  return line.empty() || line.front() == '#' || line.front() == ';';
}

std::string value(const Entry& entry, const char* key) {
  const auto found = entry.keys.find(key);
  return found == entry.keys.end() ? "" : found->second;
}

// The method names of these phone books: SOCKET is a raw connection.
std::string protocol_of_method(std::string_view method) {
  const std::string folded = fold_case(clean_text(method));
  if (folded == "socket") return "raw";
  return protocol_name(folded);
}

ImportedBoard board_of(const Entry& entry, const std::string& file) {
  ImportedBoard imported;
  imported.where = at_line(file, entry.line);
  Board& board = imported.board;
  board.name = clean_text(value(entry, "name"));
  const std::string protocol = protocol_of_method(value(entry, "method"));
  if (protocol == "modem") {
    add_service(board, Service{protocol, clean_text(value(entry, "address")), 0});
    return imported;
  }
  std::string address = clean_address(value(entry, "address"));
  if (const std::size_t at = address.rfind('@'); at != std::string::npos) address.erase(0, at + 1);
  const HostPort split = split_host_port(address);
  const int port =
      split.port ? split.port : parse_port(value(entry, "port")).value_or(default_port(protocol));
  add_service(board, Service{protocol, split.host, port});
  return imported;
}

}  // namespace

bool looks_like_entry_phone_book(std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    line = trim_blanks(line);
    if (!is_comment(line)) return is_entry_header(line);
  }
  return false;
}

ListRead read_entry_phone_book(std::string_view text, const std::string& file,
                               Diagnostics& diagnostics) {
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
    if (equals == std::string_view::npos || entries.empty()) {
      diagnostics.warning(at_line(file, number), entries.empty()
                                                     ? "before the first [entry]; ignored"
                                                     : "neither [entry] nor KEY = VALUE; ignored");
      continue;
    }
    entries.back().keys.try_emplace(fold_case(trim_blanks(line.substr(0, equals))),
                                    std::string(trim_blanks(line.substr(equals + 1))));
  }
  ListRead read;
  if (entries.empty()) {
    diagnostics.error(file, "no [entry]; a phone book of this kind holds one per call");
    return read;
  }
  for (const Entry& entry : entries) {
    ImportedBoard board = board_of(entry, file);
    if (board.board.name.empty()) {
      diagnostics.warning(board.where, "an entry without a name; left out");
      continue;
    }
    read.boards.push_back(std::move(board));
  }
  return read;
}

}  // namespace bbsdir::tools
