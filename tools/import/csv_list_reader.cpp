/*
 * Reads a CSV board list whose columns are found by their header names. map_header turns the
 * header row into a Field-to-column table, and CsvBoardReader turns each later record into an
 * ImportedBoard, cleaning text, building network and modem services, and normalizing dates,
 * location and fee. read_csv_list checks the table first: an unclosed quote, no header or no name
 * column each ends reading with an error. It then adds rows until read.add reports false. The
 * reader keeps a pointer to the current record between board_of's helper calls, so one reader
 * handles one record at a time.
 */
#include "tools/import/csv_list_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <unordered_map>

#include "tools/import/csv_records.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/place_areas.h"
#include "tools/listing/services.h"
#include "tools/listing/spreadsheet_guard.h"

namespace bbsdir::tools {

namespace {

// kCount is not a field but the number of fields, and it sizes Columns.
enum class Field {
  kName,
  kAddress,
  kPort,
  kProtocol,
  kSshPort,
  kPhone,
  kSoftware,
  kLocation,
  kCity,
  kState,
  kCountry,
  kSysop,
  kNewUserLogin,
  kWeb,
  kDescription,
  kNodes,
  kUpdated,
  kVerified,
  kFirstOnline,
  kNetworks,
  kFee,
  kCount
};

struct FieldNames {
  Field field;
  std::vector<const char*> names;  // header keys (see header_key)
};

// Names are compared after header_key, so "BBS Name" and "bbsName" can reach the same entry; if a
// name were listed twice, field_of_key keeps its first field because emplace leaves an existing
// key alone.
const std::vector<FieldNames>& known_fields() {
  static const std::vector<FieldNames> fields = {
      {Field::kName, {"name", "bbsname", "board", "bbs", "boardname", "title"}},
      {Field::kAddress, {"address", "telnetaddress", "host", "hostname", "telnet", "server"}},
      {Field::kPort, {"port", "bbsport", "telnetport"}},
      {Field::kProtocol, {"protocol", "connectiontype", "connection", "type"}},
      {Field::kSshPort, {"sshport"}},
      {Field::kPhone, {"phone", "telephone", "modem", "dialup", "number"}},
      {Field::kSoftware, {"software", "bbssoftware", "package"}},
      {Field::kLocation, {"location", "place"}},
      {Field::kCity, {"city", "town"}},
      {Field::kState, {"state", "province", "region"}},
      {Field::kCountry, {"country"}},
      {Field::kSysop, {"sysop", "bbssysop", "operator"}},
      {Field::kNewUserLogin, {"newlogin", "newuser", "newuserlogin", "login"}},
      {Field::kWeb, {"web", "webaddress", "website", "url", "www", "homepage"}},
      {Field::kDescription, {"description", "comment", "comments", "notes", "about"}},
      {Field::kNodes, {"nodes", "lines"}},
      {Field::kUpdated, {"updated", "lastupdated", "date", "lastseen", "modified"}},
      {Field::kVerified, {"verified", "lastverified"}},
      {Field::kFirstOnline, {"firstonline", "since", "established", "started"}},
      {Field::kNetworks, {"networks", "network", "net"}},
      {Field::kFee, {"fee", "cost", "price"}},
  };
  return fields;
}

using Columns = std::array<int, static_cast<std::size_t>(Field::kCount)>;  // -1: absent

// Each header key's field, looked up once a column rather than compared with
// every known name (no name belongs to two fields).
const std::unordered_map<std::string_view, Field>& field_of_key() {
  // Built once, on the first call; the views point at string literals, so they stay valid for the
  // whole run.
  static const std::unordered_map<std::string_view, Field> fields = [] {
    std::unordered_map<std::string_view, Field> map;
    for (const FieldNames& known : known_fields())
      for (const char* name : known.names)
        map.emplace(name, known.field);
    return map;
  }();
  return fields;
}

Columns map_header(const std::vector<std::string_view>& header) {
  Columns columns;
  // -1 marks a field that no header names, and raw reads such a field as empty.
  columns.fill(-1);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const auto found = field_of_key().find(header_key(header[i]));
    if (found == field_of_key().end()) continue;
    int& column = columns[static_cast<std::size_t>(found->second)];
    if (column < 0) column = static_cast<int>(i);  // the first column of a field wins
  }
  return columns;
}

std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    // Commas, semicolons and pipes all separate; parts that clean to nothing are dropped, so
    // "FidoNet;;DoveNet" gives two networks.
    if (c == ',' || c == ';' || c == '|') {
      if (auto cleaned = clean_text(part); !cleaned.empty()) parts.push_back(cleaned);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (auto cleaned = clean_text(part); !cleaned.empty()) parts.push_back(cleaned);
  return parts;
}

// Only digits and "+-() ." are allowed, and at least seven digits are needed: "555-1234" passes
// with seven, "555-123" fails with six, and any letter fails at once.
bool looks_like_phone(std::string_view text) {
  int digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (std::string_view("+-() .").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digits >= 7;
}

// The value is case-folded first, so "FREE" counts as free; anything other than a blank or one of
// these words counts as a fee, so both "$5" and "yes" give "fee".
std::string fee_of(std::string_view text) {
  const std::string value = fold_case(clean_text(text));
  if (value.empty()) return "";
  if (value == "free" || value == "no" || value == "none" || value == "0" || value == "no fee")
    return "free";
  return "fee";
}

class CsvBoardReader {
 public:
  CsvBoardReader(const Columns& columns, const std::string& file)
      : columns_(columns), file_(file) {}

  ImportedBoard board_of(const CsvRecord& record) const {
    // board_of is const yet sets the mutable record_, which every helper below reads, so calls on
    // one reader must not overlap.
    record_ = &record;
    ImportedBoard imported;
    imported.where = at_line(file_, record.line);
    Board& board = imported.board;
    board.name = text(Field::kName);
    add_network_services(board);
    // A phone cell holding anything else, such as a note, adds no modem service.
    if (const std::string phone = text(Field::kPhone); looks_like_phone(phone))
      add_service(board, make_service("modem", phone));
    board.software = text(Field::kSoftware);
    board.location = location();
    // The country is derived from the finished location, whether it came from one column or three.
    board.country = country_of(board.location);
    board.sysop = text(Field::kSysop);
    board.new_user_login = text(Field::kNewUserLogin);
    board.web = without_blanks(raw(Field::kWeb));
    if (const std::string description = text(Field::kDescription); !description.empty())
      board.description.push_back(description);
    // Only a value that parse_port accepts sets nodes; otherwise nodes keeps its default.
    if (const auto nodes = parse_port(text(Field::kNodes))) board.nodes = *nodes;
    board.networks = split_list(raw(Field::kNetworks));
    board.updated = normalize_date(raw(Field::kUpdated));
    board.verified = normalize_date(raw(Field::kVerified));
    board.first_online = normalize_date(raw(Field::kFirstOnline));
    imported.board.fee = fee_of(raw(Field::kFee));
    return imported;
  }

 private:
  // A view into the record, which outlives every use of it here.
  std::string_view raw(Field field) const {
    const int column = columns_[static_cast<std::size_t>(field)];
    // A short row, or a column past the end of it, reads as empty rather than out of range.
    if (column < 0 || column >= static_cast<int>(record_->fields.size())) return "";
    return unguarded_cell(record_->fields[static_cast<std::size_t>(column)]);
  }
  std::string text(Field field) const { return clean_text(raw(field)); }

  std::string location() const {
    std::string location = text(Field::kLocation);
    if (!location.empty()) return location;
    // Separate columns: written the guide's way, "City, State, Country".
    const std::string city = text(Field::kCity), state = text(Field::kState),
                      country = text(Field::kCountry);
    if (city.empty() && state.empty() && country.empty()) return "";
    // Blank parts keep their separators: a city "Oslo" alone gives "Oslo, , ".
    return city + ", " + state + ", " + country;
  }

  // A blank protocol means telnet, a blank port the protocol's own (23 for
  // telnet); an SSH port column adds SSH on the same host.
  void add_network_services(Board& board) const {
    const Service service =
        make_service(raw(Field::kProtocol), raw(Field::kAddress), raw(Field::kPort));
    // Without an address there is no network service, and the SSH port column is ignored as well.
    if (service.address.empty()) return;
    add_service(board, service);
    // A modem service gets no SSH service on the same address.
    if (service.protocol == "modem") return;
    if (const auto ssh = parse_port(raw(Field::kSshPort)))
      add_service(board, Service{"ssh", service.address, *ssh});
  }

  const Columns& columns_;
  const std::string& file_;
  // Mutable so that the const board_of can point it at each record in turn.
  mutable const CsvRecord* record_ = nullptr;
};

}  // namespace

const char* const kCsvFieldHelp =
    "name (or bbsName, board), address (TelnetAddress, host), port (bbsPort), protocol\n"
    "(ConnectionType), sshPort, phone (Modem), software, location (or city, state,\n"
    "country), sysop, new_user (newLogin, login), web (WebAddress, url), description\n"
    "(comment, notes), nodes, networks, updated, verified, first_online, fee";

// Both keys are searched for anywhere in the folded first line, so the check does not need to
// split that line into cells.
bool is_guide_csv_header(std::string_view first_line) {
  const std::string key = header_key(first_line);
  return key.find("bbsname") != std::string::npos && key.find("telnetaddress") != std::string::npos;
}

// Needs at least two cells and a recognised name column, so a one-column file is not taken as CSV.
bool is_csv_header(std::string_view first_line) {
  const CsvTable table = read_csv(first_line);
  return !table.records.empty() && table.records[0].fields.size() > 1 &&
         map_header(table.records[0].fields)[static_cast<std::size_t>(Field::kName)] >= 0;
}

ListRead read_csv_list(std::string_view text, const std::string& file, Diagnostics& diagnostics,
                       std::size_t limit) {
  ListRead read;
  // The header, `limit` rows and one more to say where reading stopped.
  const CsvTable table = read_csv(text, limit + 2);
  if (table.unclosed_quote_line) {
    diagnostics.error(at_line(file, table.unclosed_quote_line),
                      "a quote opened here is never closed");
    return read;
  }
  if (table.records.empty()) {
    diagnostics.error(file, "no header row");
    return read;
  }
  const Columns columns = map_header(table.records[0].fields);
  if (columns[static_cast<std::size_t>(Field::kName)] < 0) {
    diagnostics.error(at_line(file, table.records[0].line),
                      "the header names no column for the board's name (name or bbsName)");
    return read;
  }
  const CsvBoardReader reader(columns, file);
  // records is not empty at this point, so size() - 1 cannot wrap.
  read.boards.reserve(std::min(table.records.size() - 1, limit));
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    ImportedBoard board = reader.board_of(table.records[i]);
    // Nameless rows are skipped before read.add, so they take no place among the boards.
    if (board.board.name.empty()) {
      diagnostics.warning(board.where, "a row without a name; left out");
      continue;
    }
    // Reading stops as soon as read.add reports false, and no later row is looked at.
    if (!read.add(std::move(board), limit)) break;
  }
  return read;
}

}  // namespace bbsdir::tools
