// The menu's find line in the real program: on a terminal emulator (tmux) in
// every output profile, and over telnet, where the screens must be the
// headless run's cell for cell. Skipped when tmux or the built program is
// missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "telnet_call.h"
#include "terminal/telnet_codec.h"
#include "tmux_session.h"

namespace bbsdir::testing {
namespace {

std::vector<DirectoryRecord> boards_to_find() {
  std::vector<DirectoryRecord> records = numbered_boards(30);
  records[8].name = "Owl Hollow";        // page 1, slot 8 (row 16, left)
  records[27].name = "Night Owl Roost";  // page 2, slot 3 (row 11, left)
  return records;
}

// The pane's row `row` (from 1), or "" past its last line.
std::string pane_row(const TmuxSession& pane, int row) {
  const std::vector<std::string> lines = pane.text();
  return row <= static_cast<int>(lines.size()) ? lines[row - 1] : "";
}

class FindLineOnATerminal : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!TmuxSession::program()) SKIP_UNLESS_CI("needs tmux and the built bbsdir (BBSDIR_BUILD)");
    write_basic_directory(data_, boards_to_find());
    // The pane runs the program in the profile under test.
    data_.write_raw("run-profile.sh", "#!/bin/sh\nexec " +
                                          shell_quoted(TmuxSession::program()->string()) +
                                          " --charset " + GetParam() + "\n");
    std::filesystem::permissions(data_.path() / "run-profile.sh",
                                 std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  // Waits until row `row` of the pane holds `text`.
  static ::testing::AssertionResult row_holds(const TmuxSession& pane, int row,
                                              const std::string& text) {
    if (TmuxSession::eventually(
            [&] { return pane_row(pane, row).find(text) != std::string::npos; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "row " << row << " never held \"" << text << "\": \"" << pane_row(pane, row) << "\"";
  }
  TempDataDir data_;
};

TEST_P(FindLineOnATerminal, FindsKeepsAndPutsBack) {
  TmuxSession pane(data_.path(), 80, 25, data_.path() / "run-profile.sh");
  ASSERT_TRUE(row_holds(pane, 1, "Welcome to the test directory"));
  pane.send_key("Space");
  ASSERT_TRUE(row_holds(pane, 8, "-->Board 0"));

  for (const char* key : {"/", "o", "w", "l"})
    pane.send_key(key);
  ASSERT_TRUE(row_holds(pane, 25, "Find: owl"));
  EXPECT_TRUE(row_holds(pane, 16, "-->Owl Hollow"));
  EXPECT_TRUE(TmuxSession::eventually([&] { return pane.cursor() == std::make_pair(10, 25); }));
  pane.send_key("Escape");  // back to Board 0, the line gone
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane_row(pane, 25).empty(); }));
  EXPECT_TRUE(row_holds(pane, 8, "-->Board 0"));

  for (const char* key : {"/", "R", "o", "o", "s", "t", "Enter"})
    pane.send_key(key);
  ASSERT_TRUE(row_holds(pane, 11, "-->Night Owl Roost"));  // the next page
  EXPECT_TRUE(TmuxSession::eventually([&] { return pane_row(pane, 25).empty(); }));
  pane.send_key("Enter");
  EXPECT_TRUE(row_holds(pane, 2, "Detail of Night Owl Roost"));
}

INSTANTIATE_TEST_SUITE_P(Profiles, FindLineOnATerminal,
                         ::testing::Values("utf8", "cp437", "ascii"));

TEST(FindLineOverTelnet, ShowsTheHeadlessScreens) {
  if (!built_program()) SKIP_UNLESS_CI("needs the built bbsdir (BBSDIR_BUILD)");
  TempDataDir data;
  write_basic_directory(data, boards_to_find());
  // Space past the intro, "/owl", Backspace, Esc; then "/" "night" Enter.
  const std::vector<int> keys = {' ', '/', 'o', 'w', 'l', 8,  27, '/',
                                 'n', 'i', 'g', 'h', 't', 13, 27};
  const std::vector<Frame> screens = run_headless(data.path(), keys).waits;
  ASSERT_EQ(screens.size(), keys.size());
  TelnetCall call(data.path(), {{"--telnet", "--charset=cp437"}, VtReplay::Encoding::kCp437});
  // A full client's answers: binary both ways, 80 x 25, an ANSI terminal.
  using namespace telnet;
  call.send(byte_string({kIac, kDo,   kEcho,       kIac, kDo,   kSuppressGoAhead,
                         kIac, kDo,   kBinary,     kIac, kWill, kBinary,
                         kIac, kWill, kWindowSize, kIac, kSb,   kWindowSize,
                         0,    80,    0,           25,   kIac,  kSe}));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Frame wanted = visible_form(as_cp437_client_shows(screens[i]));
    ASSERT_TRUE(call.eventually([&] {
      return visible_form(call.screen().frame()).cells == wanted.cells;
    })) << "screen "
        << i << "; row 25 shows \"" << call.screen().row_text(25) << "\"";
    // Enter as telnet sends it: CR NUL.
    call.send(keys[i] == 13 ? std::string("\r\0", 2) : std::string(1, static_cast<char>(keys[i])));
  }
  EXPECT_EQ(call.exit_status(), 0);
}

}  // namespace
}  // namespace bbsdir::testing
