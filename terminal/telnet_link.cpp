#include "terminal/telnet_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "console/screen.h"

namespace bbsdir {

namespace {

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool is_socket(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

TelnetLink::TelnetLink(int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      output_is_socket_(is_socket(output_fd)),
      columns_(kColumns),
      rows_(kRows) {}

void TelnetLink::negotiate(int wait_ms) {
  if (!send_raw(codec_.opening())) return;
  const std::int64_t deadline = now_ms() + wait_ms;
  while (!codec_.settled()) {
    const std::int64_t left = deadline - now_ms();
    if (left <= 0) return;
    pollfd input = {input_fd_, POLLIN, 0};
    const int ready = ::poll(&input, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    Read got = read();
    early_keys_ += got.keys;
    if (got.ended) return;  // the front end's own read sees the end again
    // A client typing on without answering is no telnet client: go on
    // rather than hold its keys without bound.
    if (early_keys_.size() >= kReadSize) return;
  }
}

TelnetLink::Read TelnetLink::read() {
  if (lost_) return {"", true};
  char buffer[kReadSize];
  const ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  if (n <= 0) return {"", true};  // the caller hung up, or the connection broke
  codec_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  take_news();
  send_raw(codec_.take_replies());
  return {codec_.take_keys(), lost_};
}

bool TelnetLink::write(std::string_view bytes) {
  return send_raw(telnet_encode(bytes, codec_.binary_output()));
}

bool TelnetLink::send_raw(std::string_view left) {
  if (lost_) return false;
  while (!left.empty()) {
    // MSG_NOSIGNAL: a caller who hung up makes the write fail, not kill.
    const ssize_t n = output_is_socket_ ? ::send(output_fd_, left.data(), left.size(), MSG_NOSIGNAL)
                                        : ::write(output_fd_, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lost_ = true;
      return false;
    }
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void TelnetLink::take_news() {
  if (auto type = codec_.take_terminal_type()) terminal_type_ = *type;
  if (auto size = codec_.take_window_size()) {
    columns_ = size->columns > 0 ? size->columns : kColumns;
    rows_ = size->rows > 0 ? size->rows : kRows;
    resized_ = true;
  }
}

}  // namespace bbsdir
