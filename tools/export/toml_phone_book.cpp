// A TOML phone book in the manner of the newer terminal programs: a version,
// then an [[addresses]] table per call with the address as "host:port".
// Their loader reads the book whole, strictly: the version must be a full
// "major.minor.patch", and a protocol it has no name for fails the entire
// book, so calls by any other protocol (RLogin, telnet over TLS) are left
// out rather than written.
#include <cstdio>

#include "tools/export/phone_book_calls.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// "host:port", an IPv6 address in brackets; a telephone number as it is.
std::string address(const Service& service) {
  if (service.port == 0) return service.address;
  const bool v6 = service.address.find(':') != std::string::npos;
  return (v6 ? "[" + service.address + "]" : service.address) + ":" + std::to_string(service.port);
}

// The protocols the loader knows, by the names it knows them by.
bool loader_knows(std::string_view type) {
  return type == "Telnet" || type == "SSH" || type == "Raw" || type == "Modem";
}

}  // namespace

std::string write_toml_phone_book(const std::vector<const Board*>& boards,
                                  const std::string& edition) {
  std::string text = "# Phone book written by bbsdir-data export";
  text += edition.empty() ? "\n" : " (edition " + one_line(edition) + ")\n";
  text += "version = \"1.1.0\"\n";
  for (const Call& call : one_call_per_service(boards)) {
    const std::string& protocol = call.service.protocol;
    const std::string type = directory_type(protocol.empty() ? "telnet" : protocol);
    if (!loader_knows(type)) continue;
    text += "\n[[addresses]]\n";
    text += "system_name = " + quoted(call.name) + "\n";
    text += "address = " + quoted(address(call.service)) + "\n";
    text += "protocol = " + quoted(type) + "\n";
    if (const std::string comment = joined_description(*call.board); !comment.empty())
      text += "comment = " + quoted(comment) + "\n";
  }
  return text;
}

}  // namespace bbsdir::tools
