// A limit on how long something may go without news: a caller who types no
// key, output the caller does not take. Pure: it is told the time and never
// reads a clock, so its rules are tested without waiting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace bbsdir {

class IdleTimer {
 public:
  // `limit_ms` 0 means no limit: the timer never runs out. It runs from `now_ms`.
  explicit IdleTimer(std::int64_t limit_ms = 0, std::int64_t now_ms = 0)
      : limit_ms_(limit_ms), since_(now_ms) {}

  // News came at `now_ms`: the limit runs from there.
  void restart(std::int64_t now_ms) { since_ = now_ms; }
  // When it runs out; none without a limit.
  std::optional<std::int64_t> deadline() const;
  bool expired(std::int64_t now_ms) const;

 private:
  std::int64_t limit_ms_;
  std::int64_t since_;
};

// How long poll() may wait at `now_ms` for the earliest of `deadlines`
// (absent ones are ignored): -1 for no deadline at all, 0 once one has passed,
// and never more than poll() can take.
int poll_timeout(std::initializer_list<std::optional<std::int64_t>> deadlines, std::int64_t now_ms);

}  // namespace bbsdir
