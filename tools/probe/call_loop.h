// Every call of a probe, made from one event loop (poll): never a thread
// per board, at most `jobs` calls under way at once, each with its own hard
// deadline, name lookups running beside the rest (see name_lookup.h).
#pragma once

#include <functional>
#include <vector>

#include "tools/probe/call_request.h"

namespace bbsdir::tools {

struct CallProgress {
  int done = 0;
  int answered = 0;
  int total = 0;
};

// Told after each call ends.
using ProgressReport = std::function<void(const CallProgress&)>;

// The results, in the order of `requests`.
std::vector<CallResult> make_calls(const std::vector<CallRequest>& requests,
                                   const CallSettings& settings, const ProgressReport& report);

}  // namespace bbsdir::tools
