/*
 * Maps protocol names to call ways, and timeouts to quiet periods.
 */
#include "tools/probe/call_request.h"

#include <algorithm>

namespace bbsdir::tools {

CallWay call_way(std::string_view protocol) {
  if (protocol == "telnet") return CallWay::kTelnet;
  if (protocol == "raw") return CallWay::kRaw;
  if (protocol == "ssh") return CallWay::kSsh;
  if (protocol == "modem") return CallWay::kNotCalled;
  return CallWay::kConnectOnly;
}

std::int64_t quiet_period_ms(std::int64_t timeout_ms) {
  // A quarter of the timeout, kept within 200..2000 ms: 4000 gives 1000, 10000 gives 2000, 500
  // gives 200.
  return std::clamp<std::int64_t>(timeout_ms / 4, 200, 2000);
}

}  // namespace bbsdir::tools
