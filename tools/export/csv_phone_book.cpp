// CSV with a header, one row a board, in columns whose names `import` knows.
// A row holds what most lists keep of a board: one network address, an SSH
// port on the same host and a telephone number; any other service gets a
// row of its own, named as a phone book entry would be.
#include <cctype>

#include "tools/export/phone_book_calls.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/spreadsheet_guard.h"

namespace bbsdir::tools {

namespace {

constexpr const char* kHeader =
    "name,protocol,address,port,ssh_port,phone,web,location,software,sysop,nodes,networks,"
    "updated,verified,first_online,description";

// RFC 4180: a field with a comma, quote, line break or blank at either end is
// quoted; one a spreadsheet would take for a formula is guarded first.
std::string field(std::string_view text) {
  const std::string value = guarded_cell(one_line(text));
  const bool quote = value.find_first_of(",\"") != std::string::npos ||
                     (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string number(int value) {
  return value ? std::to_string(value) : "";
}

bool same_host(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Which of a board's services its own row holds.
struct RowServices {
  const Service* network = nullptr;
  const Service* ssh = nullptr;  // an SSH port on the network address's host
  const Service* phone = nullptr;
  std::vector<std::size_t> others;  // indexes of the services left over
};

RowServices row_services(const Board& board) {
  RowServices row;
  for (std::size_t i = 0; i < board.services.size(); ++i) {
    const Service& service = board.services[i];
    if (service.protocol == "modem") {
      if (!row.phone) {
        row.phone = &service;
        continue;
      }
    } else if (!row.network) {
      row.network = &service;
      continue;
    } else if (!row.ssh && service.protocol == "ssh" && row.network->protocol != "ssh" &&
               same_host(service.address, row.network->address)) {
      row.ssh = &service;
      continue;
    }
    row.others.push_back(i);
  }
  return row;
}

std::string row(const std::string& name, const Board& board, const Service* network,
                const Service* ssh, const Service* phone) {
  std::string networks;
  for (const std::string& net : board.networks)
    networks += (networks.empty() ? "" : "; ") + net;
  const std::vector<std::string> fields = {
      name,
      network ? network->protocol : "",
      network ? network->address : "",
      network ? number(network->port) : "",
      ssh ? number(ssh->port) : "",
      phone ? phone->address : "",
      board.web,
      board.location,
      board.software,
      board.sysop,
      number(board.nodes),
      networks,
      board.updated,
      board.verified,
      board.first_online,
      joined_description(board),
  };
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i)
    line += (i ? "," : "") + field(fields[i]);
  return line + "\r\n";
}

}  // namespace

std::string write_csv_phone_book(const std::vector<const Board*>& boards, const std::string&) {
  std::string text = std::string(kHeader) + "\r\n";
  UniqueNames names;
  for (const Board* board : boards) {
    const RowServices services = row_services(*board);
    text += row(names.take(call_name(*board, 0)), *board, services.network, services.ssh,
                services.phone);
    for (std::size_t index : services.others) {
      const Service& service = board->services[index];
      const bool modem = service.protocol == "modem";
      text += row(names.take(call_name(*board, index)), *board, modem ? nullptr : &service, nullptr,
                  modem ? &service : nullptr);
    }
  }
  return text;
}

}  // namespace bbsdir::tools
