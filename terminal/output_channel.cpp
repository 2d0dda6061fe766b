#include "terminal/output_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace bbsdir {

namespace {

bool is_socket(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

OutputChannel::OutputChannel(int fd, std::int64_t stall_limit_ms, Clock clock)
    : fd_(fd), is_socket_(is_socket(fd)), clock_(std::move(clock)), stall_(stall_limit_ms) {}

bool OutputChannel::send(std::string_view bytes) {
  if (lost_) return false;
  stall_.restart(clock_());
  while (!bytes.empty()) {
    const ssize_t n = write_some(bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_until_writable()) break;
    } else {
      break;  // EPIPE, a reset, or the fd is no longer there
    }
  }
  if (!bytes.empty()) lost_ = 1;
  return !lost_;
}

ssize_t OutputChannel::write_some(std::string_view bytes) {
  const bool limited = stall_.deadline().has_value();
  if (is_socket_) {
    // MSG_NOSIGNAL: a caller who hung up makes the send fail, not kill.
    const int flags = MSG_NOSIGNAL | (limited ? MSG_DONTWAIT : 0);
    return ::send(fd_, bytes.data(), bytes.size(), flags);
  }
  if (!limited) return ::write(fd_, bytes.data(), bytes.size());
  // A pipe or terminal has no per-call way not to block: wait until it
  // takes bytes, then write no more than a pipe takes whole once it does.
  if (!wait_until_writable()) {
    errno = ETIMEDOUT;
    return -1;
  }
  return ::write(fd_, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
}

bool OutputChannel::wait_until_writable() {
  for (;;) {
    pollfd output = {fd_, POLLOUT, 0};
    const int ready = ::poll(&output, 1, poll_timeout({stall_.deadline()}, clock_()));
    // Readiness or an error: the write says which.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    if (ready == 0 && stall_.expired(clock_())) return false;
  }
}

}  // namespace bbsdir
