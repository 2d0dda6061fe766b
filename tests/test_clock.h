// A clock for the terminal layer's waits that a test moves: the real
// monotonic time, plus the jumps the test makes, plus a step at every
// reading. With a step as long as a limit, a wait has run out by the time
// it is measured, so a timeout costs no real time.
#pragma once

#include <cstdint>
#include <memory>

#include "terminal/clock.h"

namespace bbsdir::testing {

class TestClock {
 public:
  explicit TestClock(std::int64_t step_ms = 0) : step_ms_(step_ms) {}

  void jump(std::int64_t ms) { *offset_ += ms; }
  std::int64_t now() const { return steady_ms() + *offset_; }
  // The clock to hand over; it shares the jumps made here.
  Clock clock() const {
    return [offset = offset_, step = step_ms_] { return steady_ms() + (*offset += step); };
  }

 private:
  std::shared_ptr<std::int64_t> offset_ = std::make_shared<std::int64_t>(0);
  std::int64_t step_ms_;
};

}  // namespace bbsdir::testing
