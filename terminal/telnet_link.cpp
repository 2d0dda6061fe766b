#include "terminal/telnet_link.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "console/screen.h"
#include "terminal/clock.h"

namespace bbsdir {

TelnetLink::TelnetLink(int input_fd, OutputChannel& output)
    : input_fd_(input_fd), output_(output), columns_(kColumns), rows_(kRows) {}

void TelnetLink::negotiate(int wait_ms) {
  if (!output_.send(codec_.opening())) return;
  const std::int64_t deadline = steady_ms() + wait_ms;
  while (!codec_.settled()) {
    const std::int64_t left = deadline - steady_ms();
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
  if (output_.lost()) return {"", true};
  char buffer[kReadSize];
  const ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  if (n <= 0) return {"", true};  // the caller hung up, or the connection broke
  codec_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  take_news();
  output_.send(codec_.take_replies());
  return {codec_.take_keys(), output_.lost()};
}

bool TelnetLink::write(std::string_view bytes) {
  return output_.send(telnet_encode(bytes, codec_.binary_output()));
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
