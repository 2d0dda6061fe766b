/*
 * A nonblocking state machine for one call: name lookup, then connecting to each address in turn,
 * then reading, until finish records an outcome and closes the socket. The owner polls socket()
 * for wanted_events(), waits no later than wake_ms(), and passes whatever events came to advance,
 * which steps the current phase and then checks time limits. Telnet and raw calls feed screen
 * bytes into the login capture, whose own clock decides when reading ends. SSH calls feed bytes
 * only to the identification reader and end at the first SSH- line, and connect-only calls end as
 * answered once connected.
 */
#include "tools/probe/service_call.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace bbsdir::tools {

namespace {

// Bytes read at one go.
constexpr std::size_t kReadChunk = 16 * 1024;

// Only these ways keep a screen, so only for them does the capture decide when reading ends.
bool reads_screen(CallWay way) {
  return way == CallWay::kTelnet || way == CallWay::kRaw;
}

}  // namespace

ServiceCall::ServiceCall(const CallRequest& request, const CallSettings& settings,
                         std::int64_t now_ms)
    : request_(request),
      deadline_ms_(now_ms + settings.timeout_ms),
      capture_(settings.capture, now_ms + settings.timeout_ms) {
  // A request that is not to be called finishes here, with no lookup and no socket.
  if (request.way == CallWay::kNotCalled) {
    finish(outcome::kNotChecked);
    return;
  }
  lookup_ = std::make_unique<NameLookup>(request.host, request.port);
  // Checked at once, in case the lookup already has its result.
  check_lookup(now_ms);
}

ServiceCall::~ServiceCall() {
  close_socket();
}

short ServiceCall::wanted_events() const {
  if (phase_ == Phase::kConnecting) return POLLOUT;
  if (phase_ != Phase::kReading) return 0;
  // POLLOUT is asked for only while telnet replies wait, since a writable socket would otherwise
  // wake poll on every round.
  return static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT));
}

std::int64_t ServiceCall::wake_ms() const {
  if (phase_ == Phase::kReading && reads_screen(request_.way)) return capture_.next_check_ms();
  return deadline_ms_;
}

void ServiceCall::advance(short revents, std::int64_t now_ms) {
  switch (phase_) {
    case Phase::kLookingUp:
      check_lookup(now_ms);
      break;
    case Phase::kConnecting:
      if (revents != 0) finish_connect(now_ms);
      break;
    case Phase::kReading:
      if ((revents & POLLOUT) != 0) send_pending();
      if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_available(now_ms);
      break;
    case Phase::kDone:
      return;
  }
  // Time is checked after every step, event or not, so a silent call still ends by its deadline.
  if (phase_ != Phase::kDone) check_time(now_ms);
}

void ServiceCall::check_lookup(std::int64_t now_ms) {
  const std::optional<LookupResult> found = lookup_->result();
  if (!found) return;
  // The lookup is released as soon as its result is taken.
  lookup_.reset();
  if (found->not_found) return finish(outcome::kNameNotFound);
  if (!found->error.empty()) return finish(outcome::kError, found->error);
  addresses_ = found->addresses;
  connect_next(now_ms);
}

// Tries the addresses in the order the lookup gave them ("localhost" may be
// ::1 then 127.0.0.1); the last failure is the outcome when all fail.
void ServiceCall::connect_next(std::int64_t now_ms) {
  while (next_address_ < addresses_.size()) {
    const SocketAddress& address = addresses_[next_address_++];
    socket_ = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
      last_failure_outcome_ = outcome::kError;
      last_failure_error_ = std::strerror(errno);
      continue;
    }
    connect_started_ms_ = now_ms;
    const int status = ::connect(socket_, address.get(), address.length);
    // EINPROGRESS means the connect is pending and POLLOUT will report its end; an immediate
    // success goes straight on to finish_connect.
    if (status == 0 || errno == EINPROGRESS) {
      phase_ = Phase::kConnecting;
      if (status == 0) finish_connect(now_ms);
      return;
    }
    last_failure_outcome_ = errno == ECONNREFUSED ? outcome::kRefused : outcome::kError;
    last_failure_error_ = errno == ECONNREFUSED ? "" : std::strerror(errno);
    close_socket();
  }
  // The last failure is empty only when there was no address at all, which gives an error, "no
  // address to call".
  finish(last_failure_outcome_.empty() ? outcome::kError : last_failure_outcome_.c_str(),
         last_failure_outcome_.empty() ? "no address to call" : last_failure_error_);
}

void ServiceCall::finish_connect(std::int64_t now_ms) {
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the result of the nonblocking connect; if getsockopt itself fails, its errno is
  // taken as the connect error.
  if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0) {
    last_failure_outcome_ = error == ECONNREFUSED ? outcome::kRefused : outcome::kError;
    last_failure_error_ = error == ECONNREFUSED ? "" : std::strerror(error);
    close_socket();
    return connect_next(now_ms);
  }
  // Counted from this address's connect only, so time spent on addresses that failed before is
  // left out.
  result_.connect_ms = static_cast<int>(now_ms - connect_started_ms_);
  if (request_.way == CallWay::kConnectOnly) return finish(outcome::kAnswered);
  phase_ = Phase::kReading;
}

void ServiceCall::read_available(std::int64_t now_ms) {
  std::array<char, kReadChunk> buffer;
  // Screen ways read no more than the capture has room for; SSH reads up to a full chunk.
  const std::size_t room = reads_screen(request_.way) ? capture_.room() : buffer.size();
  const ssize_t got = ::recv(socket_, buffer.data(), std::min(room, buffer.size()), 0);
  if (got > 0) {
    take_bytes(std::string_view(buffer.data(), static_cast<std::size_t>(got)), now_ms);
    return;
  }
  // No data yet: wait for the next event. A zero (the board closed) or any other error ends
  // reading as closed.
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  finish_reading(true);  // closed, or reset
}

void ServiceCall::take_bytes(std::string_view bytes, std::int64_t now_ms) {
  if (request_.way == CallWay::kSsh) {
    // SSH bytes are counted with an empty screen, so received() sees them while no screen is kept.
    capture_.take(bytes.size(), {}, now_ms);
    if (ssh_.take(bytes)) {
      result_.banner = *ssh_.line();
      finish(outcome::kAnswered);
    } else if (ssh_.gave_up()) {
      finish(outcome::kError, "no SSH identification line");
    }
    return;
  }
  std::string screen;
  if (request_.way == CallWay::kTelnet) {
    // Telnet replies are queued in pending_ and sent at once as far as the socket takes them; the
    // rest go out on POLLOUT.
    telnet_.feed(bytes, pending_, screen);
    send_pending();
  } else {
    screen.assign(bytes);
  }
  // The capture gets the raw byte count but only the screen bytes, with telnet commands taken out.
  capture_.take(bytes.size(), screen, now_ms);
}

void ServiceCall::send_pending() {
  while (!pending_.empty()) {
    const ssize_t sent = ::send(socket_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    // Stops at the first send that moves nothing; the rest stays queued for the next POLLOUT.
    if (sent <= 0) return;  // full for now, or failing: reading will tell
    pending_.erase(0, static_cast<std::size_t>(sent));
  }
}

void ServiceCall::check_time(std::int64_t now_ms) {
  if (phase_ == Phase::kReading && reads_screen(request_.way)) {
    // For screen ways the capture's end takes the place of the deadline check below.
    if (capture_.end(now_ms) != CaptureEnd::kNotYet) finish_reading(false);
    return;
  }
  if (now_ms < deadline_ms_) return;
  if (phase_ == Phase::kReading)  // an SSH server that never sent its line
    return finish_reading(false);
  finish(outcome::kNoAnswer);
}

// The end of reading: the board closed the connection (`closed`) or the
// capture's limits ended it.
void ServiceCall::finish_reading(bool closed) {
  // Nothing received ends as closed or no answer; SSH bytes without an identification line are an
  // error; otherwise the captured screen is the answer.
  if (capture_.received() == 0) return finish(closed ? outcome::kClosed : outcome::kNoAnswer);
  if (request_.way == CallWay::kSsh) return finish(outcome::kError, "no SSH identification line");
  result_.screen = capture_.screen();
  finish(outcome::kAnswered);
}

void ServiceCall::finish(const char* outcome, std::string error) {
  result_.outcome = outcome;
  result_.error = std::move(error);
  phase_ = Phase::kDone;
  // Every ending passes here, so a finished call holds neither a lookup nor a socket.
  lookup_.reset();
  close_socket();
}

void ServiceCall::close_socket() {
  // Set to -1 after closing, so the destructor and a later finish never close it twice.
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

}  // namespace bbsdir::tools
