// Skipping a test whose program (tmux, Chromium, telnet, socat, python3,
// ansilove) or build product (the built bbsdir, the sample) is missing. On a
// developer's machine the test skips and says what is missing. Where CI is
// set to anything but empty, the setup installs and builds all of them
// (scripts/install-deps test, then the whole build), so a missing one means
// the setup broke: the test fails with the same reason instead of passing
// silently as a skip. Skips for a case that does not apply stay GTEST_SKIP.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace bbsdir::testing {

// True when the environment variable CI is set and not empty.
inline bool running_in_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace bbsdir::testing

// Ends the calling test (or SetUp) as skipped, or as failed under CI;
// `reason` may stream several parts: SKIP_UNLESS_CI(path << " is missing").
#define SKIP_UNLESS_CI(reason)                                                           \
  do {                                                                                   \
    if (::bbsdir::testing::running_in_ci()) {                                            \
      GTEST_FAIL() << "CI is set, so nothing the test needs may be missing: " << reason; \
    } else {                                                                             \
      GTEST_SKIP() << reason;                                                            \
    }                                                                                    \
  } while (0)
