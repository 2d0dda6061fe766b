#include "tools/import/json_list_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "tools/listing/field_cleanup.h"
#include "tools/listing/place_areas.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {

namespace {

using Json = nlohmann::json;

// Lists are kept by hand and by several versions of the module: a field of
// an unexpected type is taken as absent rather than failing the board.
std::string text(const Json& object, const char* key) {
  if (!object.is_object()) return "";
  const auto found = object.find(key);
  if (found == object.end()) return "";
  if (found->is_string()) return clean_text(found->get<std::string>());
  if (found->is_number_integer()) return std::to_string(found->get<long long>());
  return "";
}

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// An array member, or the value itself in an array of one (some lists write
// a lone sysop or service as an object).
std::vector<const Json*> items(const Json& object, const char* key) {
  std::vector<const Json*> out;
  const Json* value = member(object, key);
  if (!value) return out;
  if (value->is_array()) {
    for (const Json& item : *value)
      out.push_back(&item);
  } else if (value->is_object()) {
    out.push_back(value);
  }
  return out;
}

// The port member as a port field: a number by its digits, a string as written.
std::string port_field(const Json& service) {
  const Json* port = member(service, "port");
  if (port && port->is_number_integer()) return std::to_string(port->get<long long>());
  if (port && port->is_string()) return port->get<std::string>();
  return "";
}

void read_services(const Json& entry, Board& board) {
  for (const Json* service : items(entry, "service"))
    add_service(board, make_service(text(*service, "protocol"), text(*service, "address"),
                                    port_field(*service)));
}

ImportedBoard board_of(const Json& entry, const std::string& where) {
  ImportedBoard imported;
  imported.where = where;
  Board& board = imported.board;
  board.name = text(entry, "name");
  board.software = text(entry, "software");
  board.location = text(entry, "location");
  board.country = country_of(board.location);
  board.web = without_blanks(text(entry, "web_site"));
  board.first_online = normalize_date(text(entry, "first_online"));
  std::vector<std::string> sysops;
  for (const Json* sysop : items(entry, "sysop"))
    if (std::string name = text(*sysop, "name"); !name.empty()) sysops.push_back(name);
  for (std::size_t i = 0; i < sysops.size(); ++i)
    board.sysop += (i ? ", " : "") + sysops[i];
  read_services(entry, board);
  if (const Json* terminal = member(entry, "terminal")) {
    const Json* nodes = member(*terminal, "nodes");
    if (nodes && nodes->is_number_integer())
      board.nodes = static_cast<int>(std::clamp<long long>(nodes->get<long long>(), 0, 65535));
  }
  for (const Json* network : items(entry, "network"))
    if (std::string name = text(*network, "name"); !name.empty()) board.networks.push_back(name);
  for (const Json* line : items(entry, "description"))
    if (line->is_string())
      if (std::string cleaned = clean_text(line->get<std::string>()); !cleaned.empty())
        board.description.push_back(cleaned);
  if (const Json* description = member(entry, "description");
      description && description->is_string())
    board.description.push_back(clean_text(description->get<std::string>()));
  if (const Json* record = member(entry, "entry")) {
    board.updated = normalize_date(text(*record, "updated"));
    if (board.updated.empty()) board.updated = normalize_date(text(*record, "created"));
    if (const Json* verified = member(*record, "verified"))
      board.verified = normalize_date(verified->is_string() ? verified->get<std::string>()
                                                            : text(*verified, "on"));
  }
  return imported;
}

int line_of(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

// nlohmann's message without its "[json.exception...] parse error at line N, column M: " lead.
std::string parse_problem(const std::string& what) {
  const std::size_t column = what.find("column ");
  if (column != std::string::npos) {
    const std::size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const std::size_t lead = what.rfind("] ", what.find(' '));
  return what.starts_with("[json.exception") && lead != std::string::npos ? what.substr(lead + 2)
                                                                          : what;
}

// The token a message quotes ("number overflow parsing '1e400'" -> 1e400).
std::string quoted_token(const std::string& what) {
  const std::size_t open = what.find('\'');
  const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
  return close == std::string::npos ? what : what.substr(open + 1, close - open - 1);
}

// nlohmann's document builder that keeps a parse error instead of throwing
// it: a list that is not JSON is a common input (every format is tried on a
// file whose kind is unknown, and most of what a fuzzer tries is broken), and
// throwing costs more than reading a small list.
class DocumentOrError : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit DocumentOrError(Json& document) : json_sax_dom_parser(document, false) {}

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) {
    failure = Failure{position, error.id, error.what()};
    return false;
  }

  struct Failure {
    std::size_t byte;  // as nlohmann counts: one past the offending byte
    int id;            // nlohmann's: 1xx a parse error, 4xx a value out of range
    std::string what;
  };
  std::optional<Failure> failure;
};

}  // namespace

ListRead read_json_list(std::string_view text, const std::string& file, Diagnostics& diagnostics,
                        std::size_t limit) {
  ListRead read;
  Json list;
  DocumentOrError builder(list);
  Json::sax_parse(text.begin(), text.end(), &builder);
  if (const auto& failure = builder.failure; failure && failure->id < 400) {
    diagnostics.error(at_line(file, line_of(text, failure->byte == 0 ? 0 : failure->byte - 1)),
                      "invalid JSON: " + parse_problem(failure->what));
    return read;
  } else if (failure) {
    // A number too big for a double ("1e400"): nlohmann names the token but
    // not where it is, so the line is the first that holds it.
    diagnostics.error(at_line(file, line_of(text, text.find(quoted_token(failure->what)))),
                      "invalid JSON: " + parse_problem(failure->what));
    return read;
  }
  if (!list.is_array()) {
    diagnostics.error(file, "a BBS list in JSON is an array of boards; this is " +
                                std::string(list.type_name() == std::string("object")
                                                ? "an object"
                                                : std::string("a ") + list.type_name()));
    return read;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = file + ": board " + std::to_string(i + 1);
    if (!list[i].is_object()) {
      diagnostics.warning(where, "not an object; left out");
      continue;
    }
    ImportedBoard board = board_of(list[i], where);
    if (board.board.name.empty()) {
      diagnostics.warning(where, "no name; left out");
      continue;
    }
    if (!read.add(std::move(board), limit)) break;
  }
  return read;
}

}  // namespace bbsdir::tools
