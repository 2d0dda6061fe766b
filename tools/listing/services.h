// A board's ways of calling, made from what a list gives, in one way for
// every reader.
#pragma once

#include <string_view>

#include "tools/listing/board.h"

namespace bbsdir::tools {

// The service a list's fields describe. `protocol` is as the list writes it
// and is named as protocol_name names it; `address` is too: a host with or
// without a "telnet://" scheme, a "user@" (only the caller's own login), a
// ":port" or a trailing slash, or a telephone number for a modem; `port` is
// the list's port field, if it has one. A port in the address wins over the
// port field, and with neither the service takes the protocol's usual port.
// The address is empty when the list gives none.
Service make_service(std::string_view protocol, std::string_view address,
                     std::string_view port = {});

// Adds `service` unless its address is empty or the board has it already.
void add_service(Board& board, const Service& service);

}  // namespace bbsdir::tools
