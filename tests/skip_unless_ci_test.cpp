// A test whose program is missing skips on a developer's machine and fails
// where CI is set, saying what is missing either way.
#include "skip_unless_ci.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace bbsdir::testing {
namespace {

// What a test ends with when its program is missing.
void test_without_its_program() {
  SKIP_UNLESS_CI("no-such-program is not installed");
}

// Sets CI (or unsets it, for nothing) until the object goes, then puts back
// what was there: the suite itself may run with CI set.
class CiSetting {
 public:
  explicit CiSetting(const std::optional<std::string>& value) {
    if (const char* before = std::getenv("CI")) before_ = before;
    set(value);
  }
  ~CiSetting() { set(before_); }
  CiSetting(const CiSetting&) = delete;
  CiSetting& operator=(const CiSetting&) = delete;

 private:
  static void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv("CI", value->c_str(), 1);
    } else {
      ::unsetenv("CI");
    }
  }
  std::optional<std::string> before_;
};

using ::testing::TestPartResult;

struct CiCase {
  std::optional<std::string> ci;
  TestPartResult::Type ends_as;
};

TEST(SkipUnlessCi, SkipsWithoutCiAndFailsWithIt) {
  const CiCase cases[] = {
      {std::nullopt, TestPartResult::kSkip},
      {"", TestPartResult::kSkip},
      {"1", TestPartResult::kFatalFailure},
      {"true", TestPartResult::kFatalFailure},
  };
  for (const CiCase& c : cases) {
    SCOPED_TRACE("CI=" + c.ci.value_or("(unset)"));
    ::testing::TestPartResultArray results;
    {
      const CiSetting ci(c.ci);
      using Reporter = ::testing::ScopedFakeTestPartResultReporter;
      const Reporter reporter(Reporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      test_without_its_program();
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.GetTestPartResult(0).type(), c.ends_as);
    EXPECT_NE(std::string(results.GetTestPartResult(0).message())
                  .find("no-such-program is not installed"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace bbsdir::testing
