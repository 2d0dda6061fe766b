// The idle timer's rules on a clock the test moves, and the poll wait it
// gives: no limit never runs out, news restarts the limit, and a wait is
// never negative nor beyond what poll() takes.
#include "terminal/idle_timer.h"

#include <gtest/gtest.h>

#include <limits>

namespace bbsdir {
namespace {

TEST(IdleTimer, WithoutALimitNeverRunsOut) {
  const IdleTimer timer(0, 100);
  EXPECT_EQ(timer.deadline(), std::nullopt);
  EXPECT_FALSE(timer.expired(std::numeric_limits<std::int64_t>::max()));
}

TEST(IdleTimer, RunsOutTheLimitAfterTheLastNews) {
  IdleTimer timer(600, 100);
  EXPECT_EQ(timer.deadline(), 700);
  EXPECT_FALSE(timer.expired(699));
  EXPECT_TRUE(timer.expired(700));
  timer.restart(650);  // news just in time
  EXPECT_FALSE(timer.expired(700));
  EXPECT_FALSE(timer.expired(1249));
  EXPECT_TRUE(timer.expired(1250));
}

TEST(PollTimeout, WaitsForTheEarliestDeadline) {
  struct Case {
    std::optional<std::int64_t> first, second;
    std::int64_t now;
    int wait;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, 0, -1},  // nothing due: wait for input alone
      {50, std::nullopt, 10, 40},
      {std::nullopt, 50, 10, 40},
      {50, 30, 10, 20},
      {50, 30, 45, 0},  // one has passed
      {std::numeric_limits<std::int64_t>::max(), std::nullopt, 0, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(poll_timeout({c.first, c.second}, c.now), c.wait)
        << c.first.value_or(-1) << ", " << c.second.value_or(-1) << " at " << c.now;
  }
}

}  // namespace
}  // namespace bbsdir
