// The BBS-list JSON that `import` reads (an array of boards with name,
// service[], sysop[], network[], terminal, entry ...), so that an export
// carries every field a board has and imports again whole.
#include <nlohmann/json.hpp>

#include "tools/export/phone_book_formats.h"

namespace bbsdir::tools {

namespace {

using Json = nlohmann::ordered_json;

// An empty string leaves the key out, so an empty field and a missing one export alike.
void put(Json& object, const char* key, const std::string& value) {
  if (!value.empty()) object[key] = value;
}

Json services_json(const Board& board) {
  Json services = Json::array();
  for (const Service& service : board.services) {
    Json entry = Json::object();
    put(entry, "protocol", service.protocol);
    put(entry, "address", service.address);
    // Port 0 is left out, like an empty string.
    if (service.port) entry["port"] = service.port;
    services.push_back(std::move(entry));
  }
  return services;
}

Json entry_json(const Board& board) {
  Json entry = Json::object();
  put(entry, "updated", board.updated);
  // The verified date is nested as {"on": date}.
  if (!board.verified.empty()) entry["verified"] = Json{{"on", board.verified}};
  return entry;
}

Json board_json(const Board& board) {
  Json object = Json::object();
  // The name is always written, even when empty, unlike every other field.
  object["name"] = board.name;
  put(object, "software", board.software);
  put(object, "location", board.location);
  put(object, "web_site", board.web);
  put(object, "first_online", board.first_online);
  // The single sysop is written as a one-element array of name objects.
  if (!board.sysop.empty()) object["sysop"] = Json::array({Json{{"name", board.sysop}}});
  if (!board.services.empty()) object["service"] = services_json(board);
  // A node count of 0 is left out.
  if (board.nodes) object["terminal"] = Json{{"nodes", board.nodes}};
  if (!board.networks.empty()) {
    Json networks = Json::array();
    for (const std::string& network : board.networks)
      networks.push_back(Json{{"name", network}});
    object["network"] = std::move(networks);
  }
  if (!board.description.empty()) object["description"] = board.description;
  // "entry" appears only when an updated or verified date is set.
  if (Json entry = entry_json(board); !entry.empty()) object["entry"] = std::move(entry);
  return object;
}

}  // namespace

// The edition is not used; the JSON carries only boards.
std::string write_json_phone_book(const std::vector<const Board*>& boards, const std::string&) {
  Json list = Json::array();
  for (const Board* board : boards)
    list.push_back(board_json(*board));
  // The replace handler swaps invalid UTF-8 for a replacement character instead of letting dump
  // throw.
  return list.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace bbsdir::tools
