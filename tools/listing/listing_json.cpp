/*
 * Turns a Listing into boards.json text and back, using nlohmann's JSON. Writing builds
 * ordered_json objects through board_json, service_json and check_json, so keys come out in the
 * order the code adds them, and the put overloads drop empty text, zero numbers and empty lists.
 * Reading parses into an unordered json, checks the format tag, then reads the top fields, each
 * board and each service with FieldReader. All readers for one file share one error string, which
 * keeps the first problem and turns every later read into a no-op.
 */
#include "tools/listing/listing_json.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "tools/base/file_io.h"

namespace bbsdir::tools {

namespace {

using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;

void put(Ordered& object, const char* key, const std::string& value) {
  // Empty text is left out; the reader leaves a missing key's field as it was, so the round trip
  // keeps it empty.
  if (!value.empty()) object[key] = value;
}

void put(Ordered& object, const char* key, int value) {
  // Zero is left out as empty text is, so a port or connect_ms of 0 is not written.
  if (value != 0) object[key] = value;
}

void put(Ordered& object, const char* key, const std::vector<std::string>& values) {
  if (!values.empty()) object[key] = values;
}

Ordered check_json(const ServiceCheck& check) {
  Ordered object = Ordered::object();
  put(object, "checked", check.checked);
  put(object, "outcome", check.outcome);
  put(object, "error", check.error);
  put(object, "connect_ms", check.connect_ms);
  put(object, "last_answered", check.last_answered);
  put(object, "software", check.software);
  put(object, "login_screen", check.login_screen);
  return object;
}

Ordered service_json(const Service& service) {
  Ordered object = Ordered::object();
  put(object, "protocol", service.protocol);
  put(object, "address", service.address);
  put(object, "port", service.port);
  // A check is written once the service was called or has a last answered date; a check holding
  // only other fields is not written.
  if (!service.check.checked.empty() || !service.check.last_answered.empty())
    object["check"] = check_json(service.check);
  return object;
}

Ordered board_json(const Board& board) {
  Ordered object = Ordered::object();
  put(object, "name", board.name);
  put(object, "menu_name", board.menu_name);
  put(object, "detail", board.detail);
  if (!board.services.empty()) {
    Ordered services = Ordered::array();
    for (const Service& service : board.services)
      services.push_back(service_json(service));
    object["services"] = std::move(services);
  }
  put(object, "web", board.web);
  put(object, "location", board.location);
  put(object, "country", board.country);
  put(object, "software", board.software);
  put(object, "sysop", board.sysop);
  put(object, "new_user_login", board.new_user_login);
  put(object, "nodes", board.nodes);
  put(object, "fee", board.fee);
  put(object, "networks", board.networks);
  put(object, "description", board.description);
  put(object, "first_online", board.first_online);
  put(object, "updated", board.updated);
  put(object, "verified", board.verified);
  // Only true is written; a missing "new" leaves the flag as the Board was built.
  if (board.new_this_edition) object["new"] = true;
  return object;
}

// Reads the fields of one JSON object, keeping the first problem it meets.
class FieldReader {
 public:
  // error is held by reference and shared with nested readers, so a problem in a service's check
  // stops the board's later fields too.
  FieldReader(const Json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  void text(const char* key, std::string& out) {
    const Json* value = find(key);
    if (!value) return;
    // On a wrong type `out` is left unchanged and only the message is set.
    if (!value->is_string()) return fail(key, "must be a string");
    out = value->get<std::string>();
  }

  void number(const char* key, int& out, int highest) {
    const Json* value = find(key);
    if (!value) return;
    if (!value->is_number_integer()) return fail(key, "must be a whole number");
    // The value is read as 64 bits before the range test, so a port of 70000 gives "must be from 0
    // to 65535" and is not cut to fit an int.
    const auto number = value->get<std::int64_t>();
    if (number < 0 || number > highest)
      return fail(key, "must be from 0 to " + std::to_string(highest));
    out = static_cast<int>(number);
  }

  void flag(const char* key, bool& out) {
    const Json* value = find(key);
    if (!value) return;
    if (!value->is_boolean()) return fail(key, "must be true or false");
    out = value->get<bool>();
  }

  void lines(const char* key, std::vector<std::string>& out) {
    const Json* value = find(key);
    if (!value) return;
    if (!value->is_array()) return fail(key, "must be a list of strings");
    // Items are appended one by one, so a bad item after good ones leaves those already pushed.
    for (const Json& item : *value) {
      if (!item.is_string()) return fail(key, "must be a list of strings");
      out.push_back(item.get<std::string>());
    }
  }

  // The array under `key`, or nullptr when it is absent or not an array
  // (the latter an error).
  const Json* array(const char* key) {
    const Json* value = find(key);
    if (value && !value->is_array()) {
      fail(key, "must be a list");
      return nullptr;
    }
    return value;
  }

  // The object under `key`, or nullptr when it is absent or not an object
  // (the latter an error).
  const Json* object(const char* key) {
    const Json* value = find(key);
    if (value && !value->is_object()) {
      fail(key, "must be an object");
      return nullptr;
    }
    return value;
  }

  bool ok() const { return error_.empty(); }

 private:
  const Json* find(const char* key) const {
    // Once any error is set every lookup finds nothing, which is what makes later reads do
    // nothing; a JSON null counts as absent.
    if (!ok()) return nullptr;
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  void fail(const char* key, const std::string& what) {
    // where_ ends in ": ", giving messages such as "FILE: board 3 (Name): service 1: "port" must
    // be a whole number".
    error_ = where_ + "\"" + key + "\" " + what;
  }

  // A reference: the reader must not outlive the JSON it reads.
  const Json& object_;
  std::string where_;
  std::string& error_;
};

constexpr int kHighestPort = 65535;

void read_service(const Json& json, const std::string& where, Service& service,
                  std::string& error) {
  // Looking up keys in a non-object finds nothing, so without this test a list item such as 5
  // would read as an empty service.
  if (!json.is_object()) {
    error = where + "not an object";
    return;
  }
  FieldReader fields(json, where, error);
  fields.text("protocol", service.protocol);
  fields.text("address", service.address);
  fields.number("port", service.port, kHighestPort);
  if (const Json* check = fields.object("check")) {
    // The nested reader adds "check: " to the place and writes into the same error.
    FieldReader check_fields(*check, where + "check: ", error);
    check_fields.text("checked", service.check.checked);
    check_fields.text("outcome", service.check.outcome);
    check_fields.text("error", service.check.error);
    check_fields.number("connect_ms", service.check.connect_ms, std::numeric_limits<int>::max());
    check_fields.text("last_answered", service.check.last_answered);
    check_fields.text("software", service.check.software);
    check_fields.text("login_screen", service.check.login_screen);
  }
}

void read_board(const Json& json, const std::string& where, Board& board, std::string& error) {
  if (!json.is_object()) {
    error = where + "not an object";
    return;
  }
  FieldReader fields(json, where, error);
  fields.text("name", board.name);
  fields.text("menu_name", board.menu_name);
  fields.text("detail", board.detail);
  if (const Json* services = fields.array("services")) {
    // Reading stops at the first failing service; the failing one is still pushed, but
    // parse_listing then drops the whole listing.
    for (std::size_t i = 0; i < services->size() && fields.ok(); ++i) {
      Service service;
      read_service((*services)[i], where + "service " + std::to_string(i + 1) + ": ", service,
                   error);
      board.services.push_back(std::move(service));
    }
  }
  fields.text("web", board.web);
  fields.text("location", board.location);
  fields.text("country", board.country);
  fields.text("software", board.software);
  fields.text("sysop", board.sysop);
  fields.text("new_user_login", board.new_user_login);
  fields.number("nodes", board.nodes, std::numeric_limits<int>::max());
  fields.text("fee", board.fee);
  fields.lines("networks", board.networks);
  fields.lines("description", board.description);
  fields.text("first_online", board.first_online);
  fields.text("updated", board.updated);
  fields.text("verified", board.verified);
  fields.flag("new", board.new_this_edition);
}

// A name for a message: control characters (an escape sequence in a name
// would act on the terminal the message goes to) shown as '?'.
std::string printable(const Json& name) {
  std::string text = name.get<std::string>();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

// "board 3 (Name): " for reports; the name only where it is a string.
std::string board_where(const Json& json, std::size_t index) {
  // Boards are counted from 1: the item at index 2 is "board 3".
  std::string where = "board " + std::to_string(index + 1);
  if (json.is_object()) {
    const auto name = json.find("name");
    if (name != json.end() && name->is_string()) where += " (" + printable(*name) + ")";
  }
  return where + ": ";
}

// nlohmann's messages start with "[json.exception.parse_error.101] " and
// may end with "; last read: '...'", which quotes the file's bytes as they
// are (invalid UTF-8 included): the line and column say where instead.
std::string readable_parse_error(const std::string& message) {
  std::string text = message;
  const auto tag_end = text.find("] ");
  // The tag is removed only when the message starts with it, leaving the text after its "] ".
  if (text.rfind("[json.exception.", 0) == 0 && tag_end != std::string::npos)
    text.erase(0, tag_end + 2);
  const auto quote = text.find("; last read:");
  if (quote != std::string::npos) text.erase(quote);
  return text;
}

}  // namespace

std::string write_listing(const Listing& listing) {
  Ordered root = Ordered::object();
  // "format" is written first; parse_listing refuses any file whose value differs.
  root["format"] = kListingFormat;
  root["edition"] = listing.edition;
  // Only a titled edition carries the field, so an untitled boards.json reads as before.
  if (!listing.title.empty()) root["title"] = listing.title;
  // A negative gone is not written; the reader would accept only 0 and up.
  if (listing.gone >= 0) root["gone"] = listing.gone;
  Ordered boards = Ordered::array();
  for (const Board& board : listing.boards)
    boards.push_back(board_json(board));
  root["boards"] = std::move(boards);
  // ensure_ascii false keeps UTF-8 unescaped, and the replace handler keeps dump from throwing on
  // invalid bytes.
  return root.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

ListingRead parse_listing(std::string_view text, const std::string& file) {
  ListingRead read;
  Json root;
  try {
    // The parse exception is caught and turned into read.error, so no caller sees a throw.
    root = Json::parse(text);
  } catch (const Json::exception& failure) {
    read.error = file + ": not valid JSON: " + readable_parse_error(failure.what());
    return read;
  }
  if (!root.is_object()) {
    read.error = file + ": not a board listing (the top level is not an object)";
    return read;
  }
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || *format != kListingFormat) {
    read.error = file + ": not a board listing (\"format\" is not \"" + kListingFormat + "\")";
    return read;
  }
  Listing listing;
  std::string error;
  // Every message from here on starts with the file name and ": ".
  FieldReader fields(root, file + ": ", error);
  fields.text("edition", listing.edition);
  fields.text("title", listing.title);
  fields.number("gone", listing.gone, std::numeric_limits<int>::max());
  const Json* boards = fields.array("boards");
  // A missing "boards" is reported only when no earlier field failed, so the first problem stays
  // the one reported.
  if (fields.ok() && !boards) error = file + ": \"boards\" is missing";
  for (std::size_t i = 0; boards && i < boards->size() && error.empty(); ++i) {
    const Json& board = (*boards)[i];
    // The board is added before it is read so read_board fills it in place; on error the listing
    // is not returned.
    listing.boards.emplace_back();
    read_board(board, file + ": " + board_where(board, i), listing.boards.back(), error);
  }
  if (!error.empty()) {
    read.error = std::move(error);
    return read;
  }
  read.listing = std::move(listing);
  return read;
}

ListingRead read_listing(const std::filesystem::path& path) {
  const std::optional<std::string> text = read_whole_file(path);
  // A file that cannot be read gets the same "FILE: what is wrong" form as a parse error.
  if (!text) return ListingRead{std::nullopt, path.string() + ": cannot be read"};
  return parse_listing(*text, path.string());
}

}  // namespace bbsdir::tools
