#include "terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "console/cp437.h"
#include "terminal/renderer.h"
#include "terminal/size_notice.h"
#include "terminal/telnet_link.h"
#include "terminal/write_all.h"

namespace bbsdir {

namespace {

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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

TerminalFrontend::TerminalFrontend(int input_fd, int output_fd, int error_fd, OutputProfile profile)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      error_fd_(error_fd),
      profile_(profile),
      guard_(input_fd, output_fd, uses_ansi_bbs_sequences(profile)),
      decoder_(uses_ansi_bbs_sequences(profile)) {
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
    wait_for_input();
  }
}

void TerminalFrontend::finish(const Frame& final_screen, std::string_view error_text) {
  guard_.leave();
  send(render_final_screen(final_screen, profile_));
  if (!error_text.empty() && !same_file(output_fd_, error_fd_)) {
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
  int timeout = -1;
  if (auto deadline = decoder_.deadline()) {
    timeout = static_cast<int>(std::max<std::int64_t>(0, *deadline - now_ms()));
  }
  pollfd watched[2] = {{input_fd_, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  const int ready = ::poll(watched, 2, timeout);
  if (ready < 0 && errno != EINTR) input_ended_ = true;
  if (ready > 0 && watched[1].revents != 0) signals_.drain();
  if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR))) read_input();
  if (ready > 0 && (watched[0].revents & POLLNVAL)) input_ended_ = true;
  decoder_.advance(now_ms());
  if (input_ended_) decoder_.finish();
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
  decoder_.feed(link.take_early_keys(), now_ms());
}

void TerminalFrontend::read_input() {
  if (telnet_ != nullptr) {
    const TelnetLink::Read got = telnet_->read();
    decoder_.feed(got.keys, now_ms());
    input_ended_ = input_ended_ || got.ended;
    return;
  }
  char buffer[256];
  const ssize_t n = ::read(input_fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now_ms());
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    input_ended_ = true;  // end of file, or the terminal is gone
  }
}

TerminalFrontend::Size TerminalFrontend::terminal_size() const {
  if (telnet_ != nullptr) return {telnet_->columns(), telnet_->rows()};
  winsize size{};
  if (::isatty(output_fd_) && ::ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {kColumns, kRows};  // not a terminal: write what an 80 x 25 one would get
}

void TerminalFrontend::send(std::string_view bytes) {
  if (output_lost_ || bytes.empty()) return;
  if (telnet_ != nullptr) {
    // A caller who hung up mid-frame has ended the session: nobody reads on.
    output_lost_ = !telnet_->write(bytes);
    input_ended_ = input_ended_ || output_lost_;
    return;
  }
  if (!write_all(output_fd_, bytes)) output_lost_ = true;
}

}  // namespace bbsdir
