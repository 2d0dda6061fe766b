#include "terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "terminal/renderer.h"
#include "terminal/size_notice.h"
#include "terminal/telnet_link.h"
#include "terminal/write_all.h"

namespace bbsdir {

namespace {

bool same_file(int a, int b) {
  struct stat sa, sb;
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The program's own bytes are CP437; control bytes such as line feeds pass.
std::string error_text_as_utf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      append_utf8(out, cp437_to_unicode(byte));
    }
  }
  return out;
}

constexpr int kCtrlC = 3;

}  // namespace

TerminalFrontend::TerminalFrontend(int input_fd, OutputChannel& output, int error_fd,
                                   OutputProfile profile, std::int64_t idle_limit_ms, Clock clock)
    : input_fd_(input_fd),
      output_(output),
      error_fd_(error_fd),
      profile_(profile),
      clock_(std::move(clock)),
      guard_(input_fd, output, uses_ansi_bbs_sequences(profile)),
      decoder_(uses_ansi_bbs_sequences(profile)),
      idle_(idle_limit_ms, clock_()) {
  guard_.enter();
}

void TerminalFrontend::present(const Frame& frame) {
  latest_ = frame;
  presented_ = true;
  take_screen_events();
  // The screen is presented before every key read, the second byte of an
  // extended key included: an unchanged frame costs no size query or diff.
  if (!shown_ || *shown_ != latest_) show();
  if (bell_pending_) send("\a");  // after the frame, never inside its update
  bell_pending_ = false;
}

int TerminalFrontend::read_byte() {
  for (;;) {
    if (signals_.take_break_request()) return kBreakRequested;
    take_screen_events();
    if (presented_ && !shown_ && !notice_shown_) show();
    if (notice_shown_) drop_keys_behind_notice();  // keys decoded before it showed, too
    if (ctrl_c_kept_) {
      ctrl_c_kept_ = false;
      return kCtrlC;
    }
    if (auto key = decoder_.next_key()) return *key;
    if (input_ended_) return kEndOfInput;
    // Nobody at the keyboard for the idle limit: let go as on a break, so
    // the farewell is shown.
    if (idle_.expired(clock_())) return kBreakRequested;
    wait_for_input();
  }
}

void TerminalFrontend::finish(const Frame& final_screen, std::string_view error_text) {
  guard_.leave();
  send(render_final_screen(final_screen, profile_));
  if (!error_text.empty() && !same_file(output_.fd(), error_fd_)) {
    write_all(error_fd_, error_text_as_utf8(error_text));
  }
}

// Draws the latest frame, or the size notice while the terminal is too small.
void TerminalFrontend::show() {
  const Size size = terminal_size();
  if (!terminal_fits_screen(size.columns, size.rows)) {
    if (!notice_shown_) send(size_notice(size.columns, size.rows));
    notice_shown_ = true;
    shown_.reset();
    pen_.known = false;
    return;
  }
  notice_shown_ = false;
  send(render_frame(shown_ ? &*shown_ : nullptr, latest_, pen_, profile_));
  shown_ = latest_;
}

// After a resize or a stop the terminal's contents are unknown.
void TerminalFrontend::take_screen_events() {
  const bool resized = telnet_ != nullptr && telnet_->take_resize();
  if (!signals_.take_screen_lost() && !resized) return;
  shown_.reset();
  notice_shown_ = false;
  pen_.known = false;
}

void TerminalFrontend::wait_for_input() {
  const int timeout = poll_timeout({decoder_.deadline(), idle_.deadline()}, clock_());
  pollfd watched[2] = {{input_fd_, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  const int ready = ::poll(watched, 2, timeout);
  const std::int64_t now = clock_();
  if (ready < 0 && errno != EINTR) input_ended_ = true;
  if (ready > 0 && watched[1].revents != 0) signals_.drain();
  const bool input_waiting = ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR));
  if (input_waiting) read_input(now);
  if (ready > 0 && (watched[0].revents & POLLNVAL)) input_ended_ = true;
  // Bytes already waiting carry on what is pending, however late they are
  // read (a burst of keys is read a buffer at a time while the program
  // works through the keys before): only input that poll found quiet ends
  // the Esc wait.
  if (ready >= 0 && !input_waiting) decoder_.advance(now);
  if (input_ended_) decoder_.finish();
  if (decoder_.has_key()) idle_.restart(now);
  if (notice_shown_) drop_keys_behind_notice();
}

void TerminalFrontend::drop_keys_behind_notice() {
  decoder_.finish();  // a lone Esc typed now is dropped now, not acted on later
  while (auto key = decoder_.next_key()) {
    if (*key == 0) {
      decoder_.next_key();  // an extended key's scan code goes with it
    } else if (*key == kCtrlC) {
      ctrl_c_kept_ = true;
    }
  }
}

void TerminalFrontend::speak_telnet(TelnetLink& link) {
  telnet_ = &link;
  const std::int64_t now = clock_();
  decoder_.feed(link.take_early_keys(), now);
  if (decoder_.has_key()) idle_.restart(now);
}

void TerminalFrontend::read_input(std::int64_t now_ms) {
  if (telnet_ != nullptr) {
    const TelnetLink::Read got = telnet_->read();
    decoder_.feed(got.keys, now_ms);
    input_ended_ = input_ended_ || got.ended;
    return;
  }
  char buffer[256];
  const ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now_ms);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    input_ended_ = true;  // end of file, or the terminal is gone
  }
}

TerminalFrontend::Size TerminalFrontend::terminal_size() const {
  if (telnet_ != nullptr) return {telnet_->columns(), telnet_->rows()};
  winsize size{};
  if (::isatty(output_.fd()) && ::ioctl(output_.fd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {kColumns, kRows};  // not a terminal: write what an 80 x 25 one would get
}

void TerminalFrontend::send(std::string_view bytes) {
  if (output_.lost() || bytes.empty()) return;
  const bool sent = telnet_ != nullptr ? telnet_->write(bytes) : output_.send(bytes);
  // Output that is gone mid-frame (a caller who hung up, or who took no
  // frames for the idle limit) ends the session: nobody sees it any more.
  if (!sent) input_ended_ = true;
}

}  // namespace bbsdir
