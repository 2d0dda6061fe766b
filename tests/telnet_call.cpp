/*
 * Runs the built program as a telnet server over a real loopback TCP connection and plays the
 * caller's side for tests. The constructor makes a connected pair and forks; the child takes the
 * server end as standard input and output and execs the program, and the parent keeps only the
 * client end. `send` writes the caller's bytes. `eventually` and `exit_status` poll through
 * `read_some`, which strips telnet commands into `stream_` and appends the remaining data to
 * `data_` and the replayed `screen_`. The destructor kills and reaps a child that `exit_status`
 * has not seen end.
 */
#include "telnet_call.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace bbsdir::testing {

namespace {

// Passes non-negative results through so calls can be wrapped inline; a negative one becomes an
// exception naming the call.
int checked(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("telnet call: ") + what + " failed");
  return result;
}

// A connected pair over 127.0.0.1: the caller's end and the program's end.
// With `small_buffers`, little fits between the two, so the program's
// writes block until the caller reads.
std::pair<int, int> loopback_connection(bool small_buffers) {
  const int listener = checked(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t length = sizeof address;
  checked(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), "bind");
  checked(::listen(listener, 1), "listen");
  // Binding to port 0 lets the kernel pick the port; reading the address back puts that port into
  // `address` for the connect below.
  checked(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), "getsockname");
  const int client = checked(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
  const int smallest = 1;  // the kernel raises it to its minimum
  // Set before connect, so the smaller receive buffer is in place while the connection is set up.
  if (small_buffers) ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
  checked(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), "connect");
  // The backlog of 1 is enough: the loopback connect has already completed, so accept finds it
  // queued.
  const int server = checked(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC), "accept");
  if (small_buffers) ::setsockopt(server, SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
  ::close(listener);
  return {client, server};
}

}  // namespace

std::optional<std::filesystem::path> built_program() {
  const char* build = std::getenv("BBSDIR_BUILD");
  const auto path =
      std::filesystem::absolute(std::filesystem::path(build ? build : "build") / "bbsdir");
  if (!std::filesystem::exists(path)) return std::nullopt;
  return path;
}

TelnetCall::TelnetCall(const std::filesystem::path& data_folder, const Options& options)
    : screen_(kColumns, kRows, options.encoding) {
  const auto program = built_program();
  // Thrown before any socket or child exists, so nothing needs cleaning up.
  if (!program) throw std::runtime_error("telnet call: the built bbsdir is missing");
  const auto [client, server] = loopback_connection(options.small_buffers);
  client_ = client;
  std::vector<std::string> argv_text = {program->string()};
  argv_text.insert(argv_text.end(), options.arguments.begin(), options.arguments.end());
  child_ = ::fork();
  if (child_ == 0) {
    // `_exit` keeps the forked copy of the test process from running destructors and exit
    // handlers; 127 marks a start that never reached the program.
    if (::chdir(data_folder.c_str()) != 0) ::_exit(127);
    ::dup2(server, 0);
    ::dup2(server, 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    // Added after the fork, so only the child's environment changes; the strings belong to the
    // child's copy of `options`, which stays alive up to execv.
    for (const std::string& setting : options.environment)
      ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    // execv wants non-const `char*`, taken from `argv_text`, which outlives the call.
    for (std::string& text : argv_text)
      argv.push_back(text.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(server);
}

TelnetCall::~TelnetCall() {
  if (client_ >= 0) ::close(client_);
  // A set `status_` means `exit_status` already reaped the child; otherwise it is killed and
  // reaped so no process outlives the call.
  if (child_ > 0 && !status_) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
}

void TelnetCall::send(std::string_view bytes) const {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE in the test
    // process.
    const ssize_t n = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // the program has gone; the test sees it otherwise
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TelnetCall::hang_up() {
  // Linger on with a zero timeout makes close send a reset and drop unsent data, rather than
  // closing in the orderly way.
  const linger reset_at_once = {1, 0};
  ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &reset_at_once, sizeof reset_at_once);
  ::close(client_);
  client_ = -1;
}

void TelnetCall::read_some(int wait_ms) {
  if (client_ < 0 || !reading_) {
    if (wait_ms > 0) ::poll(nullptr, 0, wait_ms);  // nothing to read: wait for the exit
    return;
  }
  pollfd ready = {client_, POLLIN, 0};
  // A timeout or poll error returns without reading; the caller's loop simply tries again.
  if (::poll(&ready, 1, wait_ms) <= 0) return;
  char buffer[65536];
  const ssize_t n = ::recv(client_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n <= 0) return;
  // `stream_` keeps the telnet commands for `commands()`; only the data bytes reach `data_` and
  // the screen.
  const std::string data = stream_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  data_ += data;
  screen_.feed(data);
}

// `check` runs before each wait, so a condition that already holds returns at once; each round
// waits at most 20 ms, so the deadline is overshot by about that much.
bool TelnetCall::eventually(const std::function<bool()>& check, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    read_some(20);
  }
}

std::optional<int> TelnetCall::exit_status(std::chrono::milliseconds limit) {
  eventually(
      [&] {
        if (status_) return true;
        int status = 0;
        // With WNOHANG, wait4 returns 0 while the child runs; once it has ended it also fills
        // `usage_` for `usage()`.
        if (::wait4(child_, &status, WNOHANG, &usage_) != child_) return false;
        // A death by signal becomes 128 plus the signal number, as shells report it: SIGKILL (9)
        // gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      limit);
  // Stays empty when the program has not ended within `limit`.
  return status_;
}

}  // namespace bbsdir::testing
