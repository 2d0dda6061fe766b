// The time the terminal layer's waits are measured in: milliseconds of the
// monotonic clock. Code that times anything takes a Clock, so a test can hand
// it a clock of its own that jumps ahead instead of waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace bbsdir {

using Clock = std::function<std::int64_t()>;

inline std::int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace bbsdir
