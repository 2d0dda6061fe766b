/*
 * Reads a TOML phone book with toml++. The whole text is parsed into a table, and the root
 * "addresses" array is walked. Each table in it becomes one board: its name comes from
 * system_name, one service is built from protocol and address, and the comment becomes a
 * description line. Each board's place is the line where its table begins. A parse error is thrown
 * by toml++, caught here, and reported at its line. Entries that are not tables or have no name
 * are warned about and left out.
 */
#include <toml++/toml.h>

#include "tools/compiler/source_text.h"
#include "tools/import/phone_book_readers.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {

namespace {

// A string is cleaned and an integer written as its digits. Floats, booleans and any other type
// give "".
std::string text(const toml::table& table, const char* key) {
  if (const auto value = table[key].value<std::string>()) return clean_text(*value);
  // A whole number only: asking toml++ for an integer from a float casts it
  // unchecked, which is undefined for a float as large as 4e22.
  if (const auto* number = table[key].as_integer()) return std::to_string(number->get());
  return "";
}

// The line is the one where toml++ saw the node begin.
int line_of(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

ImportedBoard board_of(const toml::table& table, const std::string& file) {
  ImportedBoard imported;
  imported.where = at_line(file, line_of(table));
  Board& board = imported.board;
  board.name = text(table, "system_name");
  // The port is written into the address, or the protocol's usual one.
  add_service(board, make_service(text(table, "protocol"), text(table, "address")));
  if (const std::string comment = text(table, "comment"); !comment.empty())
    board.description.push_back(comment);
  return imported;
}

}  // namespace

// The trimmed line must be exactly "[[addresses]]"; a comment after the header on the same line
// stops the match.
bool looks_like_toml_phone_book(std::string_view text) {
  for (std::string_view line : split_lines(text))
    if (trim_blanks(line) == "[[addresses]]") return true;
  return false;
}

ListRead read_toml_phone_book(std::string_view text, const std::string& file,
                              Diagnostics& diagnostics, std::size_t limit) {
  ListRead read;
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& error) {
    diagnostics.error(at_line(file, static_cast<int>(error.source().begin.line)),
                      "invalid TOML: " + std::string(error.description()));
    return read;
  }
  // The key must hold an array of tables. A single [addresses] table is not an array and brings
  // this error.
  const toml::array* addresses = root["addresses"].as_array();
  if (!addresses) {
    diagnostics.error(file, "no [[addresses]]; a TOML phone book holds one per call");
    return read;
  }
  for (const toml::node& node : *addresses) {
    const toml::table* table = node.as_table();
    if (!table) {
      diagnostics.warning(at_line(file, line_of(node)), "an address that is not a table; left out");
      continue;
    }
    ImportedBoard board = board_of(*table, file);
    // An entry without a name is left out, though its table was valid.
    if (board.board.name.empty()) {
      diagnostics.warning(board.where, "an address without a system_name; left out");
      continue;
    }
    if (!read.add(std::move(board), limit)) break;
  }
  return read;
}

}  // namespace bbsdir::tools
