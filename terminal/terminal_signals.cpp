#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "terminal/terminal_guard.h"

namespace bbsdir {

namespace {

volatile std::sig_atomic_t break_requested = 0;
volatile std::sig_atomic_t screen_lost = 0;
int wake_pipe[2] = {-1, -1};

// Raised by faults in the program itself: never left ignored.
constexpr std::array kFaultSignals = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
// Sent from outside or by limits: ignored if they were ignored at the start.
constexpr std::array kDeadlySignals = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                       SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};
constexpr std::array kWatchedSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGTSTP, SIGCONT, SIGWINCH,
                                        SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV,
                                        SIGSYS,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                        SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};
// The actions in place before ours, by signal number, to put back and to chain to.
struct sigaction previous[NSIG];

void wake() {
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(wake_pipe[1], &byte, 1);  // full is fine
  errno = saved_errno;
}

void on_break(int) {
  break_requested = 1;
  wake();
}

void on_hangup(int) {
  release_terminal_from_signal();
  ::_exit(0);
}

void on_stop(int) {
  const int saved_errno = errno;
  release_terminal_from_signal();
  // Stop for real with the default action, then come back here on SIGCONT.
  struct sigaction ours, default_action = {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &default_action, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  retake_terminal_from_signal();
  screen_lost = 1;
  wake();
  errno = saved_errno;
}

void on_resize(int) {
  screen_lost = 1;
  wake();
}

void on_fatal(int signal_number) {
  release_terminal_from_signal();
  struct sigaction& before = previous[signal_number];
  if (before.sa_handler == SIG_IGN) before.sa_handler = SIG_DFL;  // a fault cannot be ignored
  ::sigaction(signal_number, &before, nullptr);
  ::raise(signal_number);
}

// A write to a closed pipe or socket raises SIGPIPE in the writer, as if it
// had sent the signal to itself; that one only makes the write fail.
void on_pipe(int signal_number, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
  on_fatal(signal_number);
}

void set_action(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

bool ignored_at_start(int signal_number) {
  return previous[signal_number].sa_handler == SIG_IGN &&
         (previous[signal_number].sa_flags & SA_SIGINFO) == 0;
}

void make_nonblocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

SignalWatch::SignalWatch() {
  if (::pipe(wake_pipe) == 0) {
    make_nonblocking(wake_pipe[0]);
    make_nonblocking(wake_pipe[1]);
  }
  break_requested = 0;
  screen_lost = 0;
  for (int s : kWatchedSignals)
    ::sigaction(s, nullptr, &previous[s]);
  set_action(SIGINT, on_break, 0);
  set_action(SIGTERM, on_break, 0);
  set_action(SIGHUP, on_hangup, 0);
  set_action(SIGTSTP, on_stop, 0);
  set_action(SIGCONT, on_continue, 0);
  set_action(SIGWINCH, on_resize, 0);
  // SA_NODEFER so that re-raising inside the handler takes effect at once.
  for (int s : kFaultSignals)
    set_action(s, on_fatal, SA_NODEFER);
  for (int s : kDeadlySignals) {
    if (!ignored_at_start(s) && s != SIGPIPE) set_action(s, on_fatal, SA_NODEFER);
  }
  if (!ignored_at_start(SIGPIPE)) {
    struct sigaction action = {};
    action.sa_sigaction = on_pipe;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
  }
}

SignalWatch::~SignalWatch() {
  for (int s : kWatchedSignals)
    ::sigaction(s, &previous[s], nullptr);
  for (int& fd : wake_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int SignalWatch::wake_fd() const {
  return wake_pipe[0];
}

void SignalWatch::drain() const {
  char buffer[64];
  while (::read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool SignalWatch::take_break_request() {
  if (!break_requested) return false;
  break_requested = 0;
  return true;
}

bool SignalWatch::take_screen_lost() {
  if (!screen_lost) return false;
  screen_lost = 0;
  return true;
}

}  // namespace bbsdir
