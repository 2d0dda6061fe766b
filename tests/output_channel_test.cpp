// The output channel on pipes and sockets the test holds: a reader that
// takes nothing for the stall limit makes a send fail (the limit measured on
// a clock the test moves, so no real time passes), a reader that has hung up
// does so without a signal, and a lost channel stays lost.
#include "terminal/output_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "test_clock.h"

namespace bbsdir::testing {
namespace {

// Both ends of a pipe or a socket pair: [0] is read, [1] written.
struct Ends {
  int fds[2] = {-1, -1};
  ~Ends() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void close_reader() {
    ::close(fds[0]);
    fds[0] = -1;
  }
};

enum class Kind { kPipe, kSocket };

void open_ends(Ends& ends, Kind kind) {
  const int made =
      kind == Kind::kPipe ? ::pipe(ends.fds) : ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.fds);
  ASSERT_EQ(made, 0);
}

// Writes into `fd` until it takes no more.
void fill(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::fcntl(fd, F_SETFL, flags);
}

class OnEitherKind : public ::testing::TestWithParam<Kind> {};

TEST_P(OnEitherKind, OutputNotTakenForTheStallLimitIsLost) {
  Ends ends;
  ASSERT_NO_FATAL_FAILURE(open_ends(ends, GetParam()));
  constexpr std::int64_t kLimit = 60000;
  const TestClock time(kLimit);  // every reading a limit later
  OutputChannel channel(ends.fds[1], kLimit, time.clock());
  EXPECT_TRUE(channel.send("first frame"));
  fill(ends.fds[1]);
  EXPECT_FALSE(channel.send("a frame nobody takes"));
  EXPECT_TRUE(channel.lost());
  // Taken again later, it stays lost: the session has ended.
  std::string taken(256, '\0');
  ASSERT_GT(::read(ends.fds[0], taken.data(), taken.size()), 0);
  EXPECT_FALSE(channel.send("x"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OnEitherKind, ::testing::Values(Kind::kPipe, Kind::kSocket),
                         [](const auto& info) {
                           return std::string(info.param == Kind::kPipe ? "Pipe" : "Socket");
                         });

TEST(OutputChannel, TakenOutputGoesWholeWithinTheLimit) {
  Ends ends;
  ASSERT_NO_FATAL_FAILURE(open_ends(ends, Kind::kPipe));
  OutputChannel channel(ends.fds[1], 60000);
  const std::string frame(3 * PIPE_BUF + 5, 'f');  // more than one write at a time
  ASSERT_TRUE(channel.send(frame));
  std::string taken(frame.size(), '\0');
  ASSERT_EQ(::read(ends.fds[0], taken.data(), taken.size()), static_cast<ssize_t>(frame.size()));
  EXPECT_EQ(taken, frame);
}

// A socket's send never raises SIGPIPE, which would end this test program.
TEST(OutputChannel, ReaderGoneFailsTheSendQuietly) {
  for (std::int64_t limit : {0, 60000}) {
    Ends ends;
    ASSERT_NO_FATAL_FAILURE(open_ends(ends, Kind::kSocket));
    ends.close_reader();
    OutputChannel channel(ends.fds[1], limit);
    EXPECT_FALSE(channel.send("frame")) << "limit " << limit;
    EXPECT_TRUE(channel.lost());
  }
}

}  // namespace
}  // namespace bbsdir::testing
