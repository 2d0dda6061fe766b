// The notice a too-small terminal shows instead of the screen: it names the
// size needed and the size there is, and its words fit the width it has.
#include <gtest/gtest.h>

#include <string>

#include "terminal/size_notice.h"
#include "testing/vt_replay.h"

namespace bbsdir::testing {
namespace {

struct NoticeCase {
  int columns;
  int rows;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
  *out << c.columns << "x" << c.rows;
}

class SizeNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(SizeNotice, NamesBothSizesWithinTheWidth) {
  const auto [columns, rows] = GetParam();
  VtReplay terminal(columns, rows);
  terminal.feed("\x1b[?7l");  // as while the program runs
  terminal.feed(size_notice(columns, rows));
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    const std::string line = terminal.row_text(row);
    if (line.empty()) continue;
    if (!text.empty()) text += " ";
    text += line;
  }
  // Every word arrived whole: none ran past the edge.
  EXPECT_EQ(text, "bbsdir needs a terminal of 80x25 or larger; this one is " +
                      std::to_string(columns) + "x" + std::to_string(rows) + ".");
  EXPECT_FALSE(terminal.scrolled());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeNotice,
                         ::testing::Values(NoticeCase{79, 25}, NoticeCase{80, 24},
                                           NoticeCase{60, 20}, NoticeCase{30, 8},
                                           NoticeCase{20, 10}));

TEST(SizeNotice, ScreenFitsOnlyFrom80x25) {
  EXPECT_TRUE(terminal_fits_screen(80, 25));
  EXPECT_TRUE(terminal_fits_screen(200, 60));
  EXPECT_FALSE(terminal_fits_screen(79, 25));
  EXPECT_FALSE(terminal_fits_screen(80, 24));
}

}  // namespace
}  // namespace bbsdir::testing
