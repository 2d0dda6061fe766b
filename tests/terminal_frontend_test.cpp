// The terminal front end on pipes the test holds, timed by a clock the test
// moves: a burst of arrow keys read a buffer at a time decodes whole however
// late each buffer is read; a user who types nothing for the idle limit is
// let go as on a break, while keys keep them and telnet bytes that are no
// keys do not; output not taken for the limit ends the session, and leaving
// then does not wait on it.
#include "terminal/terminal_frontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "fixtures.h"
#include "terminal/telnet_codec.h"
#include "terminal/telnet_link.h"
#include "test_clock.h"

namespace bbsdir::testing {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read_end = fds[0];
      write_end = fds[1];
    }
  }
  ~Pipe() {
    close_writer();
    if (read_end >= 0) ::close(read_end);
  }
  void write(std::string_view bytes) const {
    ASSERT_EQ(::write(write_end, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void close_writer() {
    if (write_end >= 0) ::close(write_end);
    write_end = -1;
  }
};

// Where frames go when the test does not look at them.
struct NullOutput {
  int fd = ::open("/dev/null", O_WRONLY);
  ~NullOutput() { ::close(fd); }
};

TEST(TerminalFrontendKeys, ArrowBurstReadInBuffersDecodesWholeHoweverLateEachIsRead) {
  constexpr int kArrows = 2000;  // 6,000 bytes: read 256 at a time, cut inside a sequence
  Pipe keys;
  std::string burst;
  for (int i = 0; i < kArrows; ++i)
    burst += "\x1b[B";
  keys.write(burst);
  keys.close_writer();
  NullOutput screen;
  OutputChannel output(screen.fd);
  // Every reading of the clock is later than the Esc wait after the last.
  const TestClock time(10 * KeyDecoder::kEscapeWaitMs);
  TerminalFrontend frontend(keys.read_end, output, screen.fd, OutputProfile::kUtf8, 0,
                            time.clock());
  std::vector<int> got;
  for (int key = frontend.read_byte(); key != kEndOfInput; key = frontend.read_byte())
    got.push_back(key);
  std::vector<int> downs;
  for (int i = 0; i < kArrows; ++i)
    downs.insert(downs.end(), {0, 0x50});
  EXPECT_TRUE(got == downs) << got.size() << " keys; an Esc among them: "
                            << (std::find(got.begin(), got.end(), 27) != got.end());
}

constexpr std::int64_t kIdleLimit = 10000;

TEST(TerminalFrontendIdle, KeysKeepTheUserAndSilenceForTheLimitIsABreak) {
  Pipe keys;
  NullOutput screen;
  OutputChannel output(screen.fd);
  TestClock time;
  TerminalFrontend frontend(keys.read_end, output, screen.fd, OutputProfile::kUtf8, kIdleLimit,
                            time.clock());
  keys.write("a");
  time.jump(kIdleLimit - 100);
  EXPECT_EQ(frontend.read_byte(), 'a');
  // Past the first limit, but within one of the key.
  time.jump(1000);
  keys.write("b");
  EXPECT_EQ(frontend.read_byte(), 'b');
  time.jump(kIdleLimit);
  EXPECT_EQ(frontend.read_byte(), kBreakRequested);
}

// Bytes of an unfinished telnet command or escape sequence are no keys: the
// limit runs on from the last key as if they never came.
TEST(TerminalFrontendIdle, BytesThatAreNoKeysDoNotKeepTheUser) {
  using namespace telnet;
  const std::string cases[] = {
      byte_string({kIac, kSb, kTerminalType, kIs, 'X', 'T'}),  // no IAC SE
      byte_string({kIac}),
      "\x1b[1;",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    Pipe keys;
    NullOutput screen;
    OutputChannel output(screen.fd);
    TestClock time;
    TelnetLink link(keys.read_end, output);
    TerminalFrontend frontend(keys.read_end, output, screen.fd, OutputProfile::kUtf8, kIdleLimit,
                              time.clock());
    frontend.speak_telnet(link);
    keys.write(bytes);
    time.jump(kIdleLimit - 300);  // read now, the limit is 300 ms off
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(frontend.read_byte(), kBreakRequested);
    // Had the bytes counted, the break would be a whole limit away.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kIdleLimit / 2));
  }
}

TEST(TerminalFrontendIdle, OutputNotTakenForTheLimitEndsTheSessionAndLeavingDoesNotWait) {
  Pipe keys;
  Pipe screen;                       // nobody reads it once it is full
  const TestClock time(kIdleLimit);  // every reading a limit later: no real waits
  OutputChannel output(screen.write_end, kIdleLimit, time.clock());
  TerminalFrontend frontend(keys.read_end, output, STDERR_FILENO, OutputProfile::kUtf8, kIdleLimit,
                            time.clock());
  ::fcntl(screen.write_end, F_SETFL, O_NONBLOCK);
  while (::write(screen.write_end, "x", 1) > 0) {
  }
  ::fcntl(screen.write_end, F_SETFL, 0);
  Frame frame;
  frame.at(1, 1).glyph = 'A';
  frontend.present(frame);
  EXPECT_TRUE(output.lost());
  EXPECT_EQ(frontend.read_byte(), kEndOfInput);
  frontend.finish(frame, "");  // returns: nothing more is written to the stalled output
}

}  // namespace
}  // namespace bbsdir::testing
