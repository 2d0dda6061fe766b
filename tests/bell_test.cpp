// The bell: a write of byte 0x07 rings as on the PC, without moving the
// cursor or touching a cell; the headless front end counts the rings and the
// real program sends one bell byte after the frame, once per presentation.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "console/screen.h"
#include "console/text_stream.h"
#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"

namespace bbsdir {
namespace {

TEST(Bell, RingsWithoutMovingTheCursorOrTouchingACell) {
  Screen written;
  written.write(
      "ab\x07"
      "c");
  Screen plain;
  plain.write("abc");
  EXPECT_EQ(written.bells(), 1u);
  EXPECT_EQ(written.frame(), plain.frame());

  Screen streamed;
  TextStream stream{streamed};
  stream.write("\x07x\x1b[1m\x07");
  EXPECT_EQ(streamed.bells(), 2u);
  EXPECT_EQ(streamed.cursor_column(), 2);
}

class BellFromAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::write_basic_directory(data_, testing::numbered_boards(3));
    data_.write_strings("intro", {"Ding\x07\x07 dong"});
  }
  testing::TempDataDir data_;
};

TEST_F(BellFromAFile, HeadlessCountsOneRingPerPresentation) {
  const HeadlessRun rung = run_headless(data_.path(), {' ', 27});
  EXPECT_EQ(rung.bells, 1);  // two bells before one key wait ring once
  EXPECT_EQ(testing::trimmed_row(rung.waits.at(0), 1), "Ding dong");
  data_.write_strings("intro", {"Ding dong"});
  EXPECT_EQ(run_headless(data_.path(), {' ', 27}).bells, 0);
}

TEST_F(BellFromAFile, RealProgramSendsOneBellAfterTheFrame) {
  const char* build = std::getenv("BBSDIR_BUILD");
  if (build == nullptr) SKIP_UNLESS_CI("needs the built bbsdir (BBSDIR_BUILD)");
  const auto out = data_.path() / "out";
  const std::string command = "cd '" + data_.path().string() + "' && printf ' \\033' | '" + build +
                              "/bbsdir' --charset=utf8 > out";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string sent = bytes.str();
  const std::size_t bell = sent.find('\x07');
  ASSERT_NE(bell, std::string::npos);
  EXPECT_EQ(sent.find('\x07', bell + 1), std::string::npos) << "one ring";
  const std::size_t update_end = sent.rfind("\x1b[?2026l", bell);
  ASSERT_NE(update_end, std::string::npos);
  EXPECT_LT(sent.rfind("\x1b[?2026h", bell), update_end) << "outside the frame's update";
  EXPECT_LT(sent.find("Ding"), bell) << "after the frame that rang";
}

}  // namespace
}  // namespace bbsdir
