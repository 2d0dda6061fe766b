// One service to call and what the call found, as the event loop takes and
// gives them: the loop knows sockets and time, not boards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/probe/login_capture.h"

namespace bbsdir::tools {

// How a service is called, by its protocol.
enum class CallWay {
  kTelnet,       // negotiate as a terminal, read the login screen
  kRaw,          // read the login screen, no negotiation
  kSsh,          // read the identification line only
  kConnectOnly,  // any other protocol: does the port take a connection?
  kNotCalled,    // dial-up: no call is made
};

CallWay call_way(std::string_view protocol);

struct CallRequest {
  CallWay way = CallWay::kConnectOnly;
  std::string host;
  int port = 0;
};

// The outcomes as boards.json writes them.
namespace outcome {
inline constexpr const char* kAnswered = "answered";
inline constexpr const char* kRefused = "refused";
inline constexpr const char* kNoAnswer = "no answer";
inline constexpr const char* kNameNotFound = "name not found";
inline constexpr const char* kClosed = "closed";
inline constexpr const char* kError = "error";
inline constexpr const char* kNotChecked = "not checked";
}  // namespace outcome

struct CallResult {
  std::string outcome;
  std::string error;    // for outcome::kError
  int connect_ms = -1;  // -1 when it never connected
  std::string screen;   // what a telnet or raw service showed (bounded)
  std::string banner;   // an SSH server's identification line
};

struct CallSettings {
  int jobs = 64;                    // calls under way at once, at most
  std::int64_t timeout_ms = 10000;  // each call's whole time, the lookup included
  CaptureLimits capture;
};

// The quiet period that ends a login screen, for a call of `timeout_ms`:
// long enough for a board that pauses between its negotiation and its
// screen, short enough to leave most of the time to a slow board.
std::int64_t quiet_period_ms(std::int64_t timeout_ms);

}  // namespace bbsdir::tools
