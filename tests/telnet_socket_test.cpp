// `bbsdir --telnet` on a loopback connection, handed over as inetd does: a
// caller that negotiates walks the intro, menu and a detail and leaves, the
// screens matching the headless run cell for cell as a BBS terminal program
// shows them; the terminal type and window size it reports take effect; a
// caller that never negotiates still gets the screens; one that hangs up
// mid-frame ends the program at once; one that sends 10 MB of keys does not
// make it grow; a burst of thousands of arrow keys in one write moves the
// marker as many times; and a caller who types nothing, stops inside a
// negotiation or stops reading is let go after the idle limit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "telnet_call.h"
#include "terminal/telnet_codec.h"

namespace bbsdir::testing {
namespace {

using namespace telnet;

std::string bytes(std::initializer_list<int> values) {
  return byte_string(values);
}

std::string window_size(int columns, int rows) {
  return bytes(
      {kIac, kSb, kWindowSize, columns >> 8, columns & 0xFF, rows >> 8, rows & 0xFF, kIac, kSe});
}

// What a full client answers to the server's opening, naming `type`.
std::string answers(const std::string& type, int columns = 80, int rows = 25) {
  return bytes({kIac, kDo, kEcho, kIac, kDo, kSuppressGoAhead, kIac, kDo, kBinary, kIac, kWill,
                kBinary, kIac, kWill, kWindowSize}) +
         window_size(columns, rows) +
         bytes({kIac, kWill, kTerminalType, kIac, kSb, kTerminalType, kIs}) + type +
         bytes({kIac, kSe});
}

class TelnetCaller : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!built_program()) SKIP_UNLESS_CI("needs the built bbsdir (BBSDIR_BUILD)");
    write_basic_directory(data_, numbered_boards(30));
    // Glyphs beyond ASCII and in the control range: ☺ goes out raw, ◘ as a look-alike.
    data_.write_strings("intro", {"Welcome \x01\x08 to the \xCD\xCD test directory \xB0\xB1\xB2"});
  }

  // The screens the headless program shows at each key wait for `keys`.
  std::vector<Frame> headless_screens(const std::vector<int>& keys) const {
    return run_headless(data_.path(), keys).waits;
  }

  static ::testing::AssertionResult shows(TelnetCall& call, const Frame& expected) {
    const Frame wanted = visible_form(expected);
    if (call.eventually(
            [&] { return visible_form(call.screen().frame()).cells == wanted.cells; })) {
      return ::testing::AssertionSuccess();
    }
    std::string rows;
    for (int row = 1; row <= 4; ++row)
      rows += "\n  " + call.screen().row_text(row);
    return ::testing::AssertionFailure() << "the caller's screen never matched; it shows" << rows;
  }

  TempDataDir data_;
};

TEST_F(TelnetCaller, WalksIntroMenuDetailAndLeavesAsTheHeadlessRunDoes) {
  TelnetCall call(data_.path(), {{"--telnet", "--charset=cp437"}, VtReplay::Encoding::kCp437});
  // Everything the server asks for, in its first bytes.
  ASSERT_TRUE(call.eventually([&] { return call.commands().size() >= 18; }));
  EXPECT_EQ(call.commands().substr(0, 18),
            bytes({kIac, kWill, kEcho, kIac, kWill, kSuppressGoAhead, kIac, kWill, kBinary, kIac,
                   kDo, kBinary, kIac, kDo, kWindowSize, kIac, kDo, kTerminalType}));
  call.send(answers("XTERM"));

  // Space, Down, Enter as telnet sends it (CR NUL), Space back to the menu, Esc.
  const std::vector<Frame> screens = headless_screens({' ', 0, 0x50, 13, ' ', 27});
  ASSERT_EQ(screens.size(), 5u);  // a wait per key
  struct Step {
    std::size_t screen;  // the screen the key finds
    std::string sent;
  };
  const Step steps[] = {{0, " "}, {1, "\x1b[B"}, {2, bytes({13, 0})}, {3, " "}, {4, "\x1b"}};
  for (const Step& step : steps) {
    ASSERT_TRUE(shows(call, as_cp437_client_shows(screens[step.screen])))
        << "screen " << step.screen;
    call.send(step.sent);
  }
  EXPECT_EQ(call.exit_status(), 0);
  // Asked for the terminal type; the screens above show nothing was echoed.
  EXPECT_NE(call.commands().find(bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe})),
            std::string::npos);
}

struct TypeCase {
  const char* type;
  VtReplay::Encoding encoding;
};

TEST_F(TelnetCaller, TerminalTypeChoosesTheProfileUnlessTheCommandLineDid) {
  const TypeCase cases[] = {{"ANSI", VtReplay::Encoding::kCp437},
                            {"XTERM-256COLOR", VtReplay::Encoding::kUtf8}};
  const Frame intro = headless_screens({' ', 27})[0];
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    TelnetCall call(data_.path(), {{"--telnet"}, c.encoding});
    call.send(answers(c.type));
    const Frame expected =
        c.encoding == VtReplay::Encoding::kCp437 ? as_cp437_client_shows(intro) : intro;
    EXPECT_TRUE(shows(call, expected));
    call.send(" \x1b");
    EXPECT_EQ(call.exit_status(), 0);
  }
  TelnetCall chosen(data_.path(), {{"--telnet", "--charset=utf8"}, VtReplay::Encoding::kUtf8});
  chosen.send(answers("ANSI"));
  EXPECT_TRUE(shows(chosen, intro));
}

TEST_F(TelnetCaller, ReportedWindowSizeDrivesTheSizeNotice) {
  TelnetCall call(data_.path(), {{"--telnet", "--charset=cp437"}, VtReplay::Encoding::kCp437});
  call.send(answers("ANSI", 79, 24));
  EXPECT_TRUE(call.eventually([&] { return call.data().find("80x25") != std::string::npos; }));
  call.send(" \x1b");  // dropped while the notice shows
  call.send(window_size(80, 25));
  EXPECT_TRUE(shows(call, as_cp437_client_shows(headless_screens({' ', 27})[0])));
  // 0 x 0 means the client does not know: the screen is drawn as for 80 x 25.
  call.send(window_size(0, 0));
  call.send(" ");
  EXPECT_TRUE(shows(call, as_cp437_client_shows(headless_screens({' ', 27})[1])));
}

TEST_F(TelnetCaller, ClientThatNeverNegotiatesGetsTheDefaults) {
  TelnetCall call(data_.path(), {{"--telnet"}, VtReplay::Encoding::kUtf8});
  // Nothing answered: after the wait the intro comes as the locale's profile, at 80 x 25.
  EXPECT_TRUE(shows(call, headless_screens({' ', 27})[0]));
  call.send(" \x1b");
  EXPECT_EQ(call.exit_status(), 0);
}

TEST_F(TelnetCaller, HangingUpMidFrameEndsTheProgramAtOnce) {
  // A small send buffer keeps the program inside its write of the first frame.
  TelnetCall::Options options{{"--telnet", "--charset=cp437"}, VtReplay::Encoding::kCp437};
  options.small_buffers = true;
  TelnetCall call(data_.path(), options);
  call.send(answers("ANSI"));
  ASSERT_TRUE(call.eventually([&] { return !call.data().empty(); }));
  call.hang_up();
  EXPECT_EQ(call.exit_status(std::chrono::seconds(5)), 0);
  // No busy loop on a dead connection: the whole run took a fraction of a second of CPU.
  const rusage& use = call.usage();
  const double cpu_seconds = use.ru_utime.tv_sec + use.ru_stime.tv_sec +
                             (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  EXPECT_LT(cpu_seconds, 1.0);
}

TEST_F(TelnetCaller, ThousandsOfArrowKeysInOneWriteAllMoveTheMarker) {
  // More than one read's worth: a read ends inside a sequence, and the
  // program is busy with the keys before it long past the Esc wait.
  constexpr int kArrows = 5000;
  TelnetCall call(data_.path(), {{"--telnet", "--charset=cp437"}, VtReplay::Encoding::kCp437});
  call.send(answers("ANSI"));
  std::vector<int> keys = {' '};
  std::string burst;
  for (int i = 0; i < kArrows; ++i) {
    keys.insert(keys.end(), {0, 0x50});
    burst += "\x1b[B";
  }
  const std::vector<Frame> screens = headless_screens(keys);
  ASSERT_TRUE(shows(call, as_cp437_client_shows(screens[0])));  // the intro
  call.send(" ");
  ASSERT_TRUE(shows(call, as_cp437_client_shows(screens[1])));  // the menu
  call.send(burst);
  EXPECT_TRUE(shows(call, as_cp437_client_shows(screens.back())))
      << "the marker should have moved " << kArrows << " times, with no Esc among the keys";
  call.send("\x1b");
  EXPECT_EQ(call.exit_status(), 0);
}

// What an idle caller sends before going quiet: nothing, a negotiation
// broken off inside a subnegotiation or after a lone IAC. None of it is a
// key, so the idle limit runs from the start.
struct IdleCase {
  const char* name;
  std::string sent;
};

class IdleCaller : public TelnetCaller, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleCaller, IsLetGoThroughTheFarewellAfterTheIdleLimit) {
  const auto start = std::chrono::steady_clock::now();
  TelnetCall call(data_.path(), {{"--telnet", "--charset=cp437", "--idle-timeout=1"},
                                 VtReplay::Encoding::kCp437});
  call.send(GetParam().sent);
  EXPECT_EQ(call.exit_status(), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_NE(call.data().find("Farewell from the test directory"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Quiet, IdleCaller,
                         ::testing::Values(IdleCase{"SaysNothing", ""},
                                           IdleCase{"StopsInsideASubnegotiation",
                                                    bytes({kIac, kWill, kTerminalType, kIac, kSb,
                                                           kTerminalType, kIs, 'X', 'T'})},
                                           IdleCase{"StopsAfterALoneIac", bytes({kIac})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TelnetCaller, CallerWhoStopsReadingIsLetGoAfterTheIdleLimit) {
  // A small send buffer fills with a few frames the caller never takes.
  TelnetCall::Options options{{"--telnet", "--charset=cp437", "--idle-timeout=1"},
                              VtReplay::Encoding::kCp437};
  options.small_buffers = true;
  TelnetCall call(data_.path(), options);
  call.send(answers("ANSI"));
  ASSERT_TRUE(call.eventually([&] { return !call.data().empty(); }));
  call.stop_reading();
  std::string keys = " ";
  for (int i = 0; i < 2000; ++i)
    keys += "\x1b[B\x1b[A";
  call.send(keys);
  EXPECT_EQ(call.exit_status(), 0);
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every byte costs ten times as much: the same check
// on 1 MB, with the quarantine that keeps freed memory by design turned off.
constexpr std::size_t kFloodBytes = 1024 * 1024;
#else
constexpr std::size_t kFloodBytes = 10 * 1024 * 1024;
#endif

TEST_F(TelnetCaller, TenMegabytesOfKeysKeepMemoryFlat) {
  const auto peak_kb = [&](std::size_t key_bytes) {
    TelnetCall::Options options{{"--telnet", "--charset=cp437"}, VtReplay::Encoding::kCp437};
    options.environment.push_back("ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=1");
    TelnetCall call(data_.path(), options);
    // Keys typed at a window too small for the screen are dropped, so the
    // flood costs reading and decoding only, however many there are.
    call.send(answers("ANSI", 40, 10));
    EXPECT_TRUE(call.eventually([&] { return call.data().find("40x10") != std::string::npos; }));
    std::string flood;
    for (std::size_t i = 0; flood.size() < key_bytes; ++i)
      flood += i % 16 == 0 ? bytes({kIac, 241, kIac, kIac, 13, 0}) : "x\x1b[Bq";
    call.send(flood);
    call.send(window_size(80, 25));
    EXPECT_TRUE(call.eventually([&] { return call.data().find("Welcome") != std::string::npos; }));
    call.send(" \x1b");
    EXPECT_EQ(call.exit_status(std::chrono::seconds(60)), 0);
    return call.usage().ru_maxrss;
  };
  const long few = peak_kb(1000);
  const long flood = peak_kb(kFloodBytes);
  EXPECT_LT(flood - few, 2048) << "peak resident KB: " << few << " then " << flood;
}

}  // namespace
}  // namespace bbsdir::testing
