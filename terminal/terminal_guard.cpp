#include "terminal/terminal_guard.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "terminal/write_all.h"

namespace bbsdir {

namespace {

// Alternate screen (which also saves the cursor), then autowrap off so a
// glyph in the last cell of the screen can never scroll it.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l";
// End any unfinished synchronized update, default colours, cursor shown,
// autowrap on, normal screen with its cursor back.
constexpr char kLeaveSequence[] = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
// A signal may cut a sequence in half; CAN makes the terminal drop it.
constexpr char kCancel[] = "\x18";
// ANSI-BBS clients have no modes to set or clear, and draw CAN as a glyph.
constexpr char kAnsiBbsLeaveSequence[] = "\x1b[0m";

struct TerminalState {
  int tty_fd = -1;  // the tty whose termios is changed, or -1
  OutputChannel* output = nullptr;
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t held = 0;      // between enter() and leave()
  volatile std::sig_atomic_t released = 0;  // restored by a signal handler, to be retaken
  bool ansi_bbs_only = false;
};

TerminalState state;

// Signal handlers write directly, with async-signal-safe calls only; a
// terminal that is gone can be shown nothing more, so a failed write is let be.
void write_text(const char* text, bool from_signal) {
  if (!from_signal) {
    state.output->send(text);
  } else if (!state.output->lost()) {
    write_all(state.output->fd(), std::string_view(text, std::strlen(text)));
  }
}

// Raw input: bytes as typed, no echo, no line editing, no signals from keys
// (Ctrl-C arrives as byte 3), no flow control, no output processing. When
// keys come from elsewhere and this tty only shows output, keys typed at it
// still raise signals, so Ctrl-C there still breaks off.
termios raw_mode(const termios& saved, bool keyboard) {
  termios raw = saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  if (keyboard) raw.c_lflag &= ~ISIG;
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void take(bool from_signal) {
  if (state.tty_fd >= 0) ::tcsetattr(state.tty_fd, TCSANOW, &state.raw);
  if (!state.ansi_bbs_only) write_text(kEnterSequence, from_signal);
}

void give_back(bool from_signal) {
  if (from_signal && !state.ansi_bbs_only) write_text(kCancel, true);
  write_text(state.ansi_bbs_only ? kAnsiBbsLeaveSequence : kLeaveSequence, from_signal);
  if (state.tty_fd >= 0) ::tcsetattr(state.tty_fd, TCSANOW, &state.saved);
}

}  // namespace

TerminalGuard::TerminalGuard(int input_fd, OutputChannel& output, bool ansi_bbs_only) {
  const int output_fd = output.fd();
  state.output = &output;
  state.ansi_bbs_only = ansi_bbs_only;
  state.tty_fd = ::isatty(input_fd) ? input_fd : ::isatty(output_fd) ? output_fd : -1;
  if (state.tty_fd >= 0 && ::tcgetattr(state.tty_fd, &state.saved) != 0) state.tty_fd = -1;
  if (state.tty_fd >= 0) state.raw = raw_mode(state.saved, state.tty_fd == input_fd);
}

TerminalGuard::~TerminalGuard() {
  leave();
}

void TerminalGuard::enter() {
  if (state.held) return;
  take(false);
  state.released = 0;
  state.held = 1;
}

void TerminalGuard::leave() {
  if (!state.held) return;
  state.held = 0;
  if (!state.released) give_back(false);
  state.released = 0;
}

void release_terminal_from_signal() {
  if (!state.held || state.released) return;
  state.released = 1;
  give_back(true);
}

void retake_terminal_from_signal() {
  if (!state.held) return;
  state.released = 0;
  take(true);
}

}  // namespace bbsdir
