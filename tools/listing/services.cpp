/*
 * Turns a list's protocol, address and port fields into one Service, and adds services to a board
 * without repeats. make_service names the protocol first, because both the modem case and the
 * fallback port depend on that name. add_service compares addresses folded, so a difference in
 * case alone never makes a second entry.
 */
#include "tools/listing/services.h"

#include "tools/listing/field_cleanup.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

Service make_service(std::string_view written_protocol, std::string_view address,
                     std::string_view port) {
  std::string protocol = protocol_name(written_protocol);
  // A telephone number keeps its blanks and punctuation as the list writes it.
  if (protocol == "modem") return Service{std::move(protocol), clean_text(address), 0};
  std::string host = clean_address(address);
  // Only the part after the last '@' is kept: "user@host:2323" becomes "host:2323" before the port
  // is split off.
  if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  const HostPort split = split_host_port(host);
  // A port in the address wins, then a port field that parses, then the protocol's usual port (22
  // for ssh, 0 for raw).
  const int number = split.port ? split.port : parse_port(port).value_or(default_port(protocol));
  return Service{std::move(protocol), split.host, number};
}

void add_service(Board& board, const Service& service) {
  if (service.address.empty()) return;
  const std::string folded = fold_case(service.address);
  for (const Service& existing : board.services)
    if (existing.protocol == service.protocol && equals_folded(folded, existing.address) &&
        existing.port == service.port)
      return;
  board.services.push_back(service);
}

}  // namespace bbsdir::tools
