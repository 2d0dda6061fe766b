// The ways of calling a board that its detail screen lists, as links on the
// board's page. The screen writes each as a dotted field, "Telnet .......
// host, port 23" or "Web .......... https://...": Telnet, SSH and RLogin
// become telnet://, ssh:// and rlogin:// addresses of that host and port, and
// a web site becomes a link when it is an http or https address. A value
// that is not a plain host (or, for the web, is any other scheme) stays text,
// so no detail file can make a page run or open anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "tools/web/screen_html.h"

namespace bbsdir::web {

// The address a detail field's label and value call, if it is one.
std::optional<std::string> service_address(std::string_view label, std::string_view value);

// A link over the value of every field of `frame` that service_address takes.
std::vector<CellLink> service_links(const Frame& frame);

}  // namespace bbsdir::web
