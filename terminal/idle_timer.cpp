/*
 * Computes idle deadlines as the start time plus the limit, and turns the earliest of several
 * optional deadlines into a poll() timeout.
 */
#include "terminal/idle_timer.h"

#include <algorithm>
#include <limits>

namespace bbsdir {

std::optional<std::int64_t> IdleTimer::deadline() const {
  if (limit_ms_ <= 0) return std::nullopt;
  return since_ + limit_ms_;
}

bool IdleTimer::expired(std::int64_t now_ms) const {
  const auto end = deadline();
  return end && now_ms >= *end;
}

int poll_timeout(std::initializer_list<std::optional<std::int64_t>> deadlines,
                 std::int64_t now_ms) {
  std::optional<std::int64_t> earliest;
  for (const auto& deadline : deadlines) {
    if (deadline && (!earliest || *deadline < *earliest)) earliest = deadline;
  }
  if (!earliest) return -1;
  // For example, an earliest deadline of 1500 at now 1000 gives 500. A deadline already passed
  // gives 0, never a negative value, which poll() would treat as no timeout.
  const std::int64_t left = std::max<std::int64_t>(0, *earliest - now_ms);
  return static_cast<int>(std::min<std::int64_t>(left, std::numeric_limits<int>::max()));
}

}  // namespace bbsdir
