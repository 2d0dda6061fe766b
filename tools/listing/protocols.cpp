#include "tools/listing/protocols.h"

#include <array>
#include <cctype>

#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

// One protocol: its names, its port and its names in each place that shows
// it. An empty name in a place means the place's own way with an unknown
// protocol.
struct Protocol {
  std::string_view name;                    // as the board list keeps it
  std::array<std::string_view, 4> aliases;  // other names lists write, folded
  int default_port;                         // 0: none
  std::string_view call_label;              // a phone book entry's "(SSH)"
  std::string_view directory_type;          // INI ConnectionType, TOML protocol
  std::string_view method;                  // an [entry] phone book's method
  std::string_view connection_label;        // the connection facet's option
  std::string_view detail_label;            // the detail screen's field label
};

constexpr Protocol kProtocols[] = {
    {"telnet", {}, 23, "Telnet", "Telnet", "TELNET", "Telnet", "Telnet"},
    {"ssh", {"sshna"}, 22, "SSH", "SSH", "SSH", "SSH", "SSH"},
    {"rlogin", {"rloginreversed"}, 513, "RLogin", "RLogin", "RLOGIN", "RLogin", "RLogin"},
    {"telnets",
     {"telnet/tls", "tls"},
     992,
     "TelnetS",
     "TelnetS",
     "TELNETS",
     "Telnet over TLS",
     "Telnet over TLS"},
    {"raw", {}, 0, "Raw", "Raw", "SOCKET", "Raw TCP", "Raw TCP"},
    {"modem",
     {"serial", "dialup", "dial-up", "phone"},
     0,
     "Dial-up",
     "Modem",
     "MODEM",
     "Dial-up",
     "Telephone"},
    // A web address given as a way of calling: people choosing by connection
    // see all three as one.
    {"http", {}, 0, "", "", "", "Web", ""},
    {"https", {}, 0, "", "", "", "Web", ""},
    {"web", {}, 0, "", "", "", "Web", ""},
};

const Protocol* known(std::string_view name) {
  for (const Protocol& protocol : kProtocols)
    if (protocol.name == name) return &protocol;
  return nullptr;
}

// The protocol's name in `place`, or `otherwise` where the table has none.
template <typename Otherwise>
std::string named(std::string_view protocol, std::string_view Protocol::*place,
                  Otherwise otherwise) {
  const Protocol* found = known(protocol);
  if (found && !(found->*place).empty()) return std::string(found->*place);
  return otherwise(protocol);
}

std::string as_is(std::string_view protocol) {
  return std::string(protocol);
}

std::string in_capitals(std::string_view protocol) {
  std::string name(protocol);
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string with_capital(std::string_view protocol) {
  std::string name(protocol);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

std::string protocol_name(std::string_view written) {
  const std::string folded = fold_case(clean_text(written));
  if (folded.empty()) return "telnet";
  for (const Protocol& protocol : kProtocols) {
    if (folded == protocol.name) return folded;
    for (std::string_view alias : protocol.aliases)
      if (!alias.empty() && folded == alias) return std::string(protocol.name);
  }
  return folded;
}

std::string protocol_of_method(std::string_view method) {
  const std::string folded = fold_case(clean_text(method));
  for (const Protocol& protocol : kProtocols)
    if (!protocol.method.empty() && folded == fold_case(protocol.method))
      return std::string(protocol.name);
  return protocol_name(folded);
}

int default_port(std::string_view protocol) {
  const Protocol* found = known(protocol);
  return found ? found->default_port : 0;
}

std::string call_label(std::string_view protocol) {
  return named(protocol, &Protocol::call_label, as_is);
}

bool is_call_label(std::string_view text) {
  for (const Protocol& protocol : kProtocols)
    if (!protocol.call_label.empty() && text == fold_case(protocol.call_label)) return true;
  return false;
}

std::string directory_type(std::string_view protocol) {
  return named(protocol, &Protocol::directory_type, as_is);
}

std::string phone_book_method(std::string_view protocol) {
  return named(protocol, &Protocol::method, in_capitals);
}

std::string connection_label(std::string_view protocol) {
  return named(protocol, &Protocol::connection_label, with_capital);
}

std::string detail_label(std::string_view protocol) {
  return named(protocol, &Protocol::detail_label, with_capital);
}

}  // namespace bbsdir::tools
