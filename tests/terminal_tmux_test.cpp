// The real program on a real terminal emulator (tmux): what the pane shows
// must match the headless run for the same keys, cell for cell with colours;
// the terminal must come back as it was; the last screen stays on the normal
// screen; sizes other than 80 x 25 and signals behave. Skipped when tmux or
// the built program is missing.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "fixtures.h"
#include "headless/headless_frontend.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "tmux_session.h"

namespace bbsdir::testing {
namespace {

// One key as tmux names it and as the PC program reads it.
struct Step {
  // The name handed to `pane.send_key`, in tmux's own spelling of the key.
  std::string tmux_key;
  // The same key as the headless program reads it. An extended key is a zero followed by a scan
  // code, so Down is {0, 0x50} and Page Down is {0, 0x51}.
  std::vector<int> pc_bytes;
};

// Each key exists twice, once for tmux and once for the headless run, so one list of steps drives
// both programs. Enter is byte 13 and Escape byte 27.
const Step kSpace{"Space", {' '}};
const Step kDownKey{"Down", {0, 0x50}};
const Step kPageDown{"NPage", {0, 0x51}};
const Step kEnterKey{"Enter", {13}};
const Step kEscape{"Escape", {27}};
const Step kSelect{"s", {'s'}};

// Every test writes a directory of 60 numbered boards. Its intro holds bytes beyond ASCII, and
// SetUp skips the test when `TmuxSession::program()` finds nothing to run.
class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::program()) SKIP_UNLESS_CI("needs tmux and the built bbsdir (BBSDIR_BUILD)");
    write_basic_directory(data_, numbered_boards(60));
    // CP437 glyphs beyond ASCII, so UTF-8 output is checked too.
    data_.write_strings("intro", {"Welcome \x01 to the \xCD\xCD test directory \xB0\xB1\xB2"});
  }

  // The screens the headless program shows for `steps`: the one each step's
  // key finds (an extended key is one wait) and, last, the final screen.
  std::vector<Frame> headless_screens(const std::vector<Step>& steps) const {
    // All the steps' bytes go into one key stream for a single headless run, so the headless
    // screens follow the same order of keys the pane will get.
    std::vector<int> keys;
    for (const Step& step : steps) {
      keys.insert(keys.end(), step.pc_bytes.begin(), step.pc_bytes.end());
    }
    const HeadlessRun run = run_headless(data_.path(), keys);
    // `run.waits` holds one frame per wait for input. After the resize, `screens[i]` is the screen
    // step i's key is sent to; for six steps that gives six frames, and then the final one is
    // appended. Extra waits are cut off. If fewer waits came, the resize pads with default frames,
    // which the EXPECT above has already reported.
    std::vector<Frame> screens(run.waits.begin(), run.waits.end());
    EXPECT_GE(screens.size(), steps.size()) << "one wait per key";
    screens.resize(steps.size());
    // The final screen goes last, so `screens.back()` is always the farewell.
    screens.push_back(run.final_screen);
    return screens;
  }

  // Waits for the pane to show `expected`, cursor included; the caller stops
  // at the first screen that never comes rather than waiting out the rest.
  static ::testing::AssertionResult pane_shows(const TmuxSession& pane, const Frame& expected) {
    // Column first, to compare directly with `pane.cursor()`.
    const auto cursor = std::make_pair(expected.cursor_column, expected.cursor_row);
    // Cells and cursor are checked inside the one predicate, so a pane whose text matches while
    // its cursor is elsewhere does not pass.
    if (TmuxSession::eventually(
            [&] { return shows_frame(pane.cells(), expected) && pane.cursor() == cursor; })) {
      return ::testing::AssertionSuccess();
    }
    // The cursor is read again for the message, after the wait has given up.
    const auto [column, row] = pane.cursor();
    return ::testing::AssertionFailure()
           << "expected (cursor " << cursor.first << "," << cursor.second << "):\n"
           << dump_characters(expected) << "pane (cursor " << column << "," << row << "):\n"
           << dump_characters(pane.cells());
  }

  // Answers the intro; the menu then waits.
  static void reach_menu(TmuxSession& pane, const std::vector<Frame>& screens) {
    // A fatal assertion here only returns from this helper. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so the test stops too.
    ASSERT_TRUE(pane_shows(pane, screens[0])) << "intro";
    pane.send_key(kSpace.tmux_key);
    ASSERT_TRUE(pane_shows(pane, screens[1])) << "menu";
  }

  static bool pane_contains(const TmuxSession& pane, const std::string& text) {
    // The match is a substring of a single line; text split across two lines is not found.
    for (const std::string& line : pane.text()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void expect_exit_zero(const TmuxSession& pane) {
    // The exit status is awaited before `stty_after` is polled. Comparing the settings with
    // `stty_before` checks that the program gave the terminal back as it found it.
    ASSERT_TRUE(TmuxSession::eventually([&] { return pane.exit_status().has_value(); }))
        << "the program did not end";
    EXPECT_EQ(pane.exit_status(), 0);
    ASSERT_TRUE(TmuxSession::eventually([&] { return !pane.stty_after().empty(); }));
    EXPECT_EQ(pane.stty_after(), pane.stty_before());
  }

  TempDataDir data_;
};

// Seven screens come back: one for each of the six keys, then the farewell. The `names` entries
// line up with them index for index.
TEST_F(TerminalSession, WholeRunMatchesTheHeadlessScreensAndLeavesTheLastOne) {
  const std::vector<Step> steps = {kSpace, kDownKey, kPageDown, kEnterKey, kSpace, kEscape};
  const std::vector<Frame> screens = headless_screens(steps);
  TmuxSession pane(data_.path(), 80, 25);
  const char* names[] = {"intro", "menu", "marker moved", "next page", "detail view", "menu again"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(pane_shows(pane, screens[i])) << names[i];
    pane.send_key(steps[i].tmux_key);
  }
  expect_exit_zero(pane);
  // The farewell screen stays on the normal screen, the shell's line under it.
  const Frame& farewell = screens.back();
  const std::vector<std::string> lines = pane.text();
  ASSERT_FALSE(lines.empty());
  // Pane text rows count from 0, frame rows from 1, so `lines[0]` is frame row 1.
  EXPECT_EQ(lines[0], trimmed_row(farewell, 1));
  // Comparing one cell's attribute shows the farewell's colours were kept on the normal screen,
  // not just its text.
  EXPECT_EQ(pane.cells().at(1, 1).attribute, farewell.at(1, 1).attribute);
  EXPECT_TRUE(pane_contains(pane, "exit=0"));
}

TEST_F(TerminalSession, SelectionRunMatchesTheHeadlessScreens) {
  // Every seventh board gets bit 0x2 in page 0: boards 0, 7, 14, 21, 28, 35, 42, 49 and 56, which
  // makes nine boards.
  auto boards = numbered_boards(60);
  for (int i = 0; i < 60; i += 7)
    boards[i].page0_bits = 0x2;
  write_basic_directory(data_, boards);
  data_.write_strings("select.0", {"30", "2", "Regions", "--options--", "4", "1", "North", "6", "2",
                                   "South", "--options--", "4", "4", "Anywhere"});
  data_.write_strings("select.1", {"--options--", "5", "1", "Night owls"});
  const std::vector<Step> steps = {kSpace,    kSelect,   kDownKey, kSpace,
                                   kPageDown, kEnterKey, kEscape};
  const std::vector<Frame> screens = headless_screens(steps);
  // The headless screens are checked before tmux starts, so a wrong fixture fails here and not as
  // a mismatch in the pane. `text_at` takes a column, a row and a length.
  ASSERT_EQ(text_at(screens[2], 30, 2, 7), "Regions");
  // The nine boards marked above are what this count reports.
  ASSERT_EQ(text_at(screens[6], 56, 4, 19), "Number selected:  9");
  TmuxSession pane(data_.path(), 80, 25);
  const char* names[] = {"intro",        "menu",   "selection page 0",         "marker on South",
                         "South chosen", "page 1", "menu of the chosen boards"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(pane_shows(pane, screens[i])) << names[i];
    pane.send_key(steps[i].tmux_key);
  }
  expect_exit_zero(pane);
}

// At 100 x 30 the 80 x 25 screen is drawn at the top left. No row may be longer than 80
// characters, and rows 26 onward, zero-based from 25, stay empty.
TEST_F(TerminalSession, LargerTerminalShowsTheScreenTopLeft) {
  const std::vector<Step> steps = {kSpace, kPageDown};
  const std::vector<Frame> screens = headless_screens(steps);
  TmuxSession pane(data_.path(), 100, 30);
  ASSERT_TRUE(pane_shows(pane, screens[0])) << "intro";
  pane.send_key(kSpace.tmux_key);
  ASSERT_TRUE(pane_shows(pane, screens[1])) << "menu";
  pane.send_key(kPageDown.tmux_key);
  ASSERT_TRUE(pane_shows(pane, screens[2])) << "next page";
  const std::vector<std::string> lines = pane.text();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    EXPECT_LE(lines[row].size(), 80u) << "row " << row + 1;
    if (row >= 25) {
      EXPECT_EQ(lines[row], "") << "row " << row + 1;
    }
  }
}

// At 60 x 20 the notice names both sizes. Growing to 80 x 25 brings up the intro as the headless
// run shows it. Shrinking to 70 x 25 later brings the notice back, and growing again redraws the
// same menu, still `screens[1]`.
TEST_F(TerminalSession, SmallTerminalShowsANoticeUntilItGrows) {
  const std::vector<Frame> screens = headless_screens({kSpace, kDownKey});
  TmuxSession pane(data_.path(), 60, 20);
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane_contains(pane, "80x25 or larger"); }));
  EXPECT_TRUE(pane_contains(pane, "60x20"));
  pane.resize(80, 25);
  ASSERT_TRUE(pane_shows(pane, screens[0])) << "intro after growing";
  pane.send_key(kSpace.tmux_key);
  ASSERT_TRUE(pane_shows(pane, screens[1])) << "menu";
  pane.resize(70, 25);
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane_contains(pane, "70x25"); }));
  pane.resize(80, 25);
  ASSERT_TRUE(pane_shows(pane, screens[1])) << "menu after growing again";
}

// The `name` becomes the parameterized test's name through the lambdas in
// INSTANTIATE_TEST_SUITE_P.
struct SignalCase {
  const char* name;
  int signal_number;
};

// Keys typed while the notice shows would act unseen: they are dropped.
TEST_F(TerminalSession, KeysTypedBehindTheSizeNoticeAreDropped) {
  const std::vector<Frame> screens = headless_screens({kSpace, kEscape});
  TmuxSession pane(data_.path(), 79, 24);
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane_contains(pane, "79x24"); }));
  for (const Step& step : {kSpace, kDownKey, kEnterKey, kEscape})
    pane.send_key(step.tmux_key);
  // The notice is redrawn at the new size once the keys have been read.
  pane.resize(79, 23);
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane_contains(pane, "79x23"); }));
  pane.resize(80, 25);
  ASSERT_TRUE(pane_shows(pane, screens[0])) << "still the intro";
  // Had the Escape been acted on, the program would have ended and an exit status would be
  // present.
  EXPECT_FALSE(pane.exit_status().has_value());
}

// The screens come from {Space, Escape}, so `screens.back()` is the farewell that Escape at the
// menu gives. Ctrl-C behind the notice must end the program on that same screen.
TEST_F(TerminalSession, CtrlCBehindTheSizeNoticeStillBreaksOff) {
  const std::vector<Frame> screens = headless_screens({kSpace, kEscape});
  TmuxSession pane(data_.path(), 80, 25);
  ASSERT_NO_FATAL_FAILURE(reach_menu(pane, screens));
  pane.resize(79, 24);
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane_contains(pane, "79x24"); }));
  pane.send_key(kEnterKey.tmux_key);  // dropped: no detail screen opens
  pane.send_key("C-c");
  expect_exit_zero(pane);
  EXPECT_EQ(pane.text().at(0), trimmed_row(screens.back(), 1)) << "the farewell";
}

// SIGINT and SIGTERM at the menu must end the program the way Escape does: farewell drawn, exit
// status 0.
class BreakSignal : public TerminalSession, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(BreakSignal, AtTheMenuShowsTheFarewellAndExitsZero) {
  const std::vector<Frame> screens = headless_screens({kSpace, kEscape});
  TmuxSession pane(data_.path(), 80, 25);
  ASSERT_NO_FATAL_FAILURE(reach_menu(pane, screens));
  pane.signal_program(GetParam().signal_number);
  expect_exit_zero(pane);
  EXPECT_EQ(pane.text().at(0), trimmed_row(screens.back(), 1));
}

INSTANTIATE_TEST_SUITE_P(Signals, BreakSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Terminate", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

class FatalSignal : public TerminalSession, public ::testing::WithParamInterface<SignalCase> {};

#if defined(__SANITIZE_ADDRESS__)
// `__SANITIZE_ADDRESS__` is defined by the compiler when AddressSanitizer is built in.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The program dies of the signal, but the terminal is restored first:
// settings back (not raw), the normal screen showing, autowrap on.
TEST_P(FatalSignal, RestoresTheTerminalBeforeDying) {
  const int signal_number = GetParam().signal_number;
  const std::vector<Frame> screens = headless_screens({kSpace, kEscape});
  TmuxSession pane(data_.path(), 80, 25);
  ASSERT_NO_FATAL_FAILURE(reach_menu(pane, screens));
  // The alternate screen is asserted on first, so that finding it off afterwards shows it was
  // restored.
  ASSERT_TRUE(pane.alternate_screen());
  pane.signal_program(signal_number);
  ASSERT_TRUE(TmuxSession::eventually([&] { return pane.exit_status().has_value(); }));
  // The sanitizers report these faults themselves and exit with a status.
  const bool reported = kSanitized && (signal_number == SIGSEGV || signal_number == SIGBUS ||
                                       signal_number == SIGFPE);
  if (reported) {
    EXPECT_NE(pane.exit_status(), 0);
  } else {
    // The session reports death by a signal as 128 plus its number, for example SIGABRT (6) as
    // 134.
    EXPECT_EQ(pane.exit_status(), 128 + signal_number) << "died of the signal";
  }
  ASSERT_TRUE(TmuxSession::eventually([&] { return !pane.stty_after().empty(); }));
  EXPECT_EQ(pane.stty_after(), pane.stty_before());
  EXPECT_FALSE(pane.alternate_screen());
  EXPECT_TRUE(pane.autowrap());
  // With the normal screen restored, none of the menu's board names remain visible.
  EXPECT_FALSE(pane_contains(pane, "Board 0"));
}

// Sixteen signals, each expected to restore the terminal and then kill the program.
INSTANTIATE_TEST_SUITE_P(
    Signals, FatalSignal,
    ::testing::Values(SignalCase{"Quit", SIGQUIT}, SignalCase{"IllegalInstruction", SIGILL},
                      SignalCase{"Trap", SIGTRAP}, SignalCase{"Abort", SIGABRT},
                      SignalCase{"BusError", SIGBUS}, SignalCase{"FloatingPoint", SIGFPE},
                      SignalCase{"Segfault", SIGSEGV}, SignalCase{"BadSystemCall", SIGSYS},
                      SignalCase{"User1", SIGUSR1}, SignalCase{"User2", SIGUSR2},
                      SignalCase{"Alarm", SIGALRM}, SignalCase{"VirtualAlarm", SIGVTALRM},
                      SignalCase{"Profiling", SIGPROF}, SignalCase{"CpuLimit", SIGXCPU},
                      SignalCase{"FileSizeLimit", SIGXFSZ}, SignalCase{"BrokenPipe", SIGPIPE}),
    [](const auto& info) { return std::string(info.param.name); });

// SIGHUP ends the program with status 0 but draws nothing. The session's own exit line is
// therefore the pane's first row.
TEST_F(TerminalSession, HangupExitsWithoutDrawing) {
  const std::vector<Frame> screens = headless_screens({kSpace, kEscape});
  TmuxSession pane(data_.path(), 80, 25);
  ASSERT_NO_FATAL_FAILURE(reach_menu(pane, screens));
  pane.signal_program(SIGHUP);
  expect_exit_zero(pane);
  EXPECT_EQ(pane.text().at(0), "exit=0");  // no farewell, no last screen
}

// The screens come from {Space, Down, Escape}: `screens[1]` is the menu and `screens[2]` is the
// menu after Down.
TEST_F(TerminalSession, StopGivesTheTerminalBackAndContinueRedraws) {
  const std::vector<Frame> screens = headless_screens({kSpace, kDownKey, kEscape});
  TmuxSession pane(data_.path(), 80, 25);
  ASSERT_NO_FATAL_FAILURE(reach_menu(pane, screens));
  // While the program is stopped, both the screen and the terminal settings must already be back
  // as they were before the program started.
  pane.signal_program(SIGTSTP);
  EXPECT_TRUE(TmuxSession::eventually([&] { return !pane_contains(pane, "Board 0"); }))
      << "the normal screen should be back while stopped";
  EXPECT_TRUE(TmuxSession::eventually([&] { return pane.stty_now() == pane.stty_before(); }))
      << "the terminal settings should be back while stopped";
  // After SIGCONT the menu is redrawn unchanged, and keys work as before the stop.
  pane.signal_program(SIGCONT);
  ASSERT_TRUE(pane_shows(pane, screens[1])) << "menu after continuing";
  pane.send_key(kDownKey.tmux_key);
  ASSERT_TRUE(pane_shows(pane, screens[2])) << "marker moved after continuing";
  pane.send_key(kEscape.tmux_key);
  expect_exit_zero(pane);
}

}  // namespace
}  // namespace bbsdir::testing
