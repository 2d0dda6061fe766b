// Where the program's bytes go: a terminal, a file, a pipe or a telnet
// caller's socket. A write that fails (a closed pipe, a reset connection,
// any error) means the reader is gone; writes to a socket never raise
// SIGPIPE. With a stall limit, bytes the reader has not taken within that
// long of a send's start count as gone too: a caller who stops reading
// cannot hold the program in a write for ever. Once gone, always gone: later
// sends are dropped at once.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <string_view>

#include "terminal/clock.h"
#include "terminal/idle_timer.h"

namespace bbsdir {

class OutputChannel {
 public:
  // `stall_limit_ms` 0: a send waits as long as the reader takes.
  explicit OutputChannel(int fd, std::int64_t stall_limit_ms = 0, Clock clock = steady_ms);
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  // Sends all of `bytes`; false when the reader is gone or stalled.
  bool send(std::string_view bytes);
  // Async-signal-safe, for the terminal guard's handlers.
  bool lost() const { return lost_ != 0; }
  int fd() const { return fd_; }

 private:
  // Writes some of `bytes` as the fd takes them, waiting for no reader when
  // a stall limit applies; the count, or -1 with errno.
  ssize_t write_some(std::string_view bytes);
  // Waits until the fd takes bytes; false once the stall limit has passed.
  bool wait_until_writable();

  int fd_;
  bool is_socket_;
  Clock clock_;
  IdleTimer stall_;
  volatile std::sig_atomic_t lost_ = 0;
};

}  // namespace bbsdir
