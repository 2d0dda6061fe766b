// The protocols a board is called by, in one table: the name the board list
// keeps, the other names lists write for it, its usual port, and how each
// phone book, screen and page the toolkit writes names it. A protocol the
// table does not know keeps its own name, in each place written as that
// place writes names.
#pragma once

#include <string>
#include <string_view>

#include "tools/listing/board.h"

namespace bbsdir::tools {

// The board list's name of a protocol as a list writes it ("SSHNA",
// "Telnet/TLS", "dial-up"): "telnet", "ssh", "rlogin", "telnets", "raw",
// "modem", or the name in lower case. A blank name is telnet.
std::string protocol_name(std::string_view written);

// The board list's name of a protocol as an [entry] phone book writes its
// method ("SOCKET" is raw).
std::string protocol_of_method(std::string_view method);

// The usual port of a protocol, 0 when it has none.
int default_port(std::string_view protocol);

// How a phone book entry's name tells a board's further calls apart
// ("Harbor Lights (SSH)"): "Telnet", "SSH", "RLogin", "TelnetS", "Raw",
// "Dial-up", or the protocol's own name.
std::string call_label(std::string_view protocol);

// True when folded `text` is the call label of a known protocol ("ssh",
// "dial-up"), as a name's "(SSH)" carries it.
bool is_call_label(std::string_view text);

// The ConnectionType of the dialing-directory INI and the protocol of the
// TOML phone book: as the call label, but "Modem" for a modem.
std::string directory_type(std::string_view protocol);

// The method of an [entry] phone book: "TELNET", "SOCKET" for raw, or the
// protocol's name in capitals.
std::string phone_book_method(std::string_view protocol);

// The connection as people choose boards by it: "Telnet over TLS", "Raw
// TCP", "Dial-up", "Web" for a web address, or the name with a capital.
std::string connection_label(std::string_view protocol);

// The label of a service on a board's detail screen: as the connection
// label, but "Telephone" for a modem, and a web address by its own name.
std::string detail_label(std::string_view protocol);

}  // namespace bbsdir::tools
