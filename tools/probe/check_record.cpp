/*
 * Turns a listing into call requests, and the calls' results back into each service's
 * ServiceCheck. call_requests and record_checks walk boards and services in the same order, so
 * results are matched to services by position alone; the two walks must stay in step.
 * record_checks carries a service's last-answered date and login screen forward from its previous
 * check. Where the list gave no board software, it fills it in from what a banner or screen names.
 */
#include "tools/probe/check_record.h"

#include <ctime>

#include "tools/listing/login_files.h"
#include "tools/probe/software_signatures.h"

namespace bbsdir::tools {

namespace {

ServiceCheck check_of(const CallResult& result, const ServiceCheck& previous,
                      const std::string& checked) {
  ServiceCheck check;
  check.checked = checked;
  check.outcome = result.outcome;
  check.error = result.error;
  // A connect time of -1 (never connected) is stored as 0.
  check.connect_ms = std::max(0, result.connect_ms);
  const bool answered = result.outcome == outcome::kAnswered;
  // Kept across checks, so a board gone quiet for months still says when
  // it last answered.
  check.last_answered = answered ? checked.substr(0, 10) : previous.last_answered;
  // An SSH banner, when there is one, is searched instead of the screen.
  check.software = software_named_in(result.banner.empty() ? result.screen : result.banner);
  return check;
}

// Whether the board's software came from an earlier check rather than from
// the list (which a check never overrides).
bool software_from_checks(const Board& board, const std::vector<ServiceCheck>& previous) {
  // Empty software does not come from the list, so a check may fill it in.
  if (board.software.empty()) return true;
  // Software equal to what an earlier check found counts as found by checks, so a newer check may
  // replace it.
  for (const ServiceCheck& check : previous)
    if (check.software == board.software) return true;
  return false;
}

}  // namespace

bool every_board_callable(const Listing& listing, const std::string& file,
                          Diagnostics& diagnostics) {
  bool callable = true;
  for (const Board& board : listing.boards) {
    const std::string where = file + ": board \"" + board.name + "\"";
    if (board.services.empty()) {
      diagnostics.error(where, "has no address to call");
      callable = false;
    }
    for (const Service& service : board.services)
      if (service.address.empty() || (service.port <= 0 && service.protocol != "modem")) {
        diagnostics.error(where, "its " + service.protocol + " service has no " +
                                     (service.address.empty() ? "address" : "port"));
        callable = false;
      }
  }
  return callable;
}

std::vector<CallRequest> call_requests(const Listing& listing) {
  std::vector<CallRequest> requests;
  for (const Board& board : listing.boards)
    for (const Service& service : board.services)
      requests.push_back({call_way(service.protocol), service.address, service.port});
  return requests;
}

std::map<std::string, std::string> record_checks(Listing& listing,
                                                 const std::vector<CallResult>& results,
                                                 const std::string& checked,
                                                 const EarlierScreen& earlier_screen) {
  std::map<std::string, std::string> files;
  std::size_t next = 0;
  for (Board& board : listing.boards) {
    std::vector<ServiceCheck> previous;
    std::string found_software;
    // `next` walks the results in step with call_requests' order; if the results run short, the
    // remaining services keep their old checks.
    for (std::size_t i = 0; i < board.services.size() && next < results.size(); ++i) {
      Service& service = board.services[i];
      const CallResult& result = results[next++];
      // `previous` keeps each service's check from before this one, for check_of and
      // software_from_checks.
      previous.push_back(service.check);
      service.check = check_of(result, previous.back(), checked);
      // The first service that names software decides it for the board.
      if (found_software.empty()) found_software = service.check.software;
      if (!result.screen.empty()) {
        // The path comes from the board's detail and the service index, so a new screen replaces
        // that service's earlier file.
        service.check.login_screen = login_screen_path(board.detail, i);
        files[service.check.login_screen] = result.screen;
      } else if (result.outcome != outcome::kAnswered && !previous.back().login_screen.empty()) {
        // Kept under the name the board has now: an import since the last
        // check may have given its old name to another board.
        const std::string& earlier = previous.back().login_screen;
        // Only paths the login-file rule gives are read back; with any other stored path the new
        // check keeps no login screen.
        if (!is_login_screen_path(earlier)) continue;
        // If the earlier file is no longer there, the service ends with no login screen.
        if (const auto screen = earlier_screen(earlier)) {
          service.check.login_screen = login_screen_path(board.detail, i);
          files[service.check.login_screen] = *screen;
        }
      }
    }
    // Software the list set is never replaced; software that a check found is updated.
    if (!found_software.empty() && software_from_checks(board, previous))
      board.software = found_software;
  }
  return files;
}

std::string utc_time_text(long long seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r converts to UTC whatever the local time zone; the 20-character text fits the 32-byte
  // buffer.
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace bbsdir::tools
