// What a probe's calls found, written into the boards: each service's
// ServiceCheck, the board software where the list gave none, and the login
// screens as files of the source tree.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/base/diagnostics.h"
#include "tools/listing/board.h"
#include "tools/probe/call_request.h"

namespace bbsdir::tools {

// Whether every service of every board can be called; reports each that
// cannot (no service at all, or one without an address).
bool every_board_callable(const Listing& listing, const std::string& file,
                          Diagnostics& diagnostics);

// The calls to make: every service of every board, board by board.
std::vector<CallRequest> call_requests(const Listing& listing);

// The login screen file at a path of the tree as it was, if it is there.
// record_checks asks only for paths the login-file rule gives
// (is_login_screen_path), which stay inside the tree.
using EarlierScreen = std::function<std::optional<std::string>(const std::string& path)>;

// Writes `results` (in the order of call_requests) into `listing` as the
// check made at `checked` ("2026-12-13T07:40:12Z"). Returns the login screen
// files, by path in the tree: the new ones, and the earlier one of a
// service that sent none this time (a board gone quiet still shows what it
// looked like).
std::map<std::string, std::string> record_checks(Listing& listing,
                                                 const std::vector<CallResult>& results,
                                                 const std::string& checked,
                                                 const EarlierScreen& earlier_screen);

// `seconds` since the epoch as "yyyy-mm-ddThh:mm:ssZ".
std::string utc_time_text(long long seconds);

}  // namespace bbsdir::tools
