/*
 * Runs a program on a pseudo-terminal, feeding it bytes and scanning its output for markers while
 * counting every byte read. read_until and wait_exit both pull output through read_some against a
 * deadline. wait_exit reaps the child and clears child_, so the destructor kills and reaps only a
 * child that is still running.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace bbsdir::bench {

PtySession::PtySession(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                       const std::vector<std::string>& extra_env) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // The pointer array is built before forking, so the child only has to chdir, set the environment
  // and exec.
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  child_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    // Exit code 126 marks a failed chdir and 127 a failed exec. LINES and COLUMNS are removed so
    // that the program takes its 80 x 25 size from the terminal.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    for (const std::string& setting : extra_env)
      ::putenv(const_cast<char*>(setting.c_str()));
    ::execv(args[0], args.data());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtySession::read_some(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd watched{master_, POLLIN, 0};
  // A deadline that has already passed becomes a zero wait, so poll only checks whether data is
  // there.
  const int ready = ::poll(&watched, 1, static_cast<int>(std::max<long>(0, left.count())));
  if (ready <= 0) return false;
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO once the program has closed the terminal
  pending_.append(buffer, static_cast<std::size_t>(n));
  total_ += static_cast<std::size_t>(n);
  return true;
}

bool PtySession::read_until(std::string_view marker, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const std::size_t at = pending_.find(marker);
    if (at != std::string::npos) {
      pending_.erase(0, at + marker.size());
      return true;
    }
    // Keep only a tail that could still begin the marker.
    if (pending_.size() > marker.size()) pending_.erase(0, pending_.size() - marker.size());
    if (!read_some(deadline)) return false;
  }
}

rusage PtySession::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (read_some(deadline)) {
  }
  rusage usage{};
  int status = 0;
  for (;;) {
    const pid_t done = ::wait4(child_, &status, WNOHANG, &usage);
    if (done == child_) break;
    // Polls every millisecond. Once past the deadline, the child is killed and waited for, so it
    // is reaped either way.
    if (Clock::now() > deadline) {
      ::kill(child_, SIGKILL);
      ::wait4(child_, &status, 0, &usage);
      break;
    }
    ::usleep(1000);
  }
  child_ = -1;
  return usage;
}

long PtySession::peak_memory_kb() const {
  // child_ is -1 after wait_exit, so this must be called before then. The line reads like "VmHWM:
  // 2048 kB", and stol skips the spaces and stops at the unit.
  std::ifstream status("/proc/" + std::to_string(child_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM for the program");
}

Spread spread(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) {
    // Nearest rank: with 10 samples the median is ceil(5) - 1 = index 4 and p99 is ceil(9.9) - 1 =
    // index 9, the largest; one sample gives the same value for both.
    const auto index = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::min(samples.size() - 1, index == 0 ? 0 : index - 1)];
  };
  return {at(0.5), at(0.99)};
}

}  // namespace bbsdir::bench
