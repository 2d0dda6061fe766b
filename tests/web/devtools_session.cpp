/*
 * Runs the driver script under python3 with pipes on its stdin and stdout, one JSON line per
 * request and one per answer. The constructor waits for a readiness line and keeps any failure in
 * failure_. Once failure_ is set, every command throws it without writing. command writes a
 * request, and read_line gathers output in pending_ until a newline or the deadline. The answer's
 * "ok" then decides between returning "value" and throwing. shared() keeps one session for the
 * program.
 */
#include "web/devtools_session.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

// Handed to posix_spawnp so the driver inherits the test program's environment.
extern char** environ;

namespace bbsdir::web_testing {

namespace {

// Long enough for the driver's own deadlines (10 s a step) to report first.
constexpr auto kAnswerDeadline = std::chrono::seconds(40);

}  // namespace

DevToolsSession::DevToolsSession() {
  int to[2], from[2];
  // O_CLOEXEC keeps the spare pipe ends out of the child; the dup2 copies onto 0 and 1 lose the
  // flag and survive exec.
  if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) {
    failure_ = "no pipes";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from[1], 1);
  std::string script = BBSDIR_DEVTOOLS_SCRIPT;
  char python[] = "python3";
  char* argv[] = {python, script.data(), nullptr};
  const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the child's ends closed here, read sees end of file once the driver exits. The driver
  // likewise sees end of file on its input when to_driver_ closes.
  close(to[0]);
  close(from[1]);
  to_driver_ = to[1];
  from_driver_ = from[0];
  if (spawned != 0) {
    // Reset so the destructor neither quits nor waits on a process that never started.
    pid_ = -1;
    failure_ = "python3 cannot be started";
    return;
  }
  try {
    // A parse error or a timeout also lands in failure_.
    const nlohmann::json ready = nlohmann::json::parse(read_line());
    if (!ready.value("ok", false)) failure_ = ready.value("error", "the driver failed");
  } catch (const std::exception& error) {
    failure_ = error.what();
  }
}

DevToolsSession::~DevToolsSession() {
  if (pid_ > 0) {
    // command would only rethrow failure_, so quit is sent just to a healthy driver.
    if (failure_.empty()) {
      try {
        command({{"cmd", "quit"}});
      } catch (const std::exception&) {
        // The driver is gone already; closing its input ends it too.
      }
    }
    close(to_driver_);
    close(from_driver_);
    waitpid(pid_, nullptr, 0);
  }
}

DevToolsSession& DevToolsSession::shared() {
  // Built on the first call and destroyed at program exit, which quits the driver.
  static DevToolsSession session;
  return session;
}

std::string DevToolsSession::read_line() {
  // One deadline for the whole line, so a trickle of partial output cannot stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
  for (;;) {
    // pending_ may already hold a complete line; bytes after it stay for the next call.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("the DevTools driver did not answer in time");
    pollfd ready{from_driver_, POLLIN, 0};
    // A timeout or an interrupted poll loops back to recheck the deadline.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t got = read(from_driver_, buffer, sizeof buffer);
    if (got <= 0) throw std::runtime_error("the DevTools driver ended");
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

nlohmann::json DevToolsSession::command(const nlohmann::json& request) {
  if (!failure_.empty()) throw std::runtime_error(failure_);
  // dump() writes compact JSON with newlines in strings escaped, so a request is exactly one line.
  const std::string line = request.dump() + "\n";
  if (write(to_driver_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    throw std::runtime_error("the DevTools driver does not listen");
  const nlohmann::json answer = nlohmann::json::parse(read_line());
  if (!answer.value("ok", false))
    throw std::runtime_error(answer.value("error", "failed") + " (" + request.dump() + ")");
  return answer["value"];
}

void DevToolsSession::open(const std::string& url) {
  command({{"cmd", "open"}, {"url", url}});
  // Returns only once the loaded page reports complete.
  wait_until("document.readyState === 'complete'");
}

nlohmann::json DevToolsSession::eval(const std::string& expression) {
  return command({{"cmd", "eval"}, {"expr", expression}});
}

void DevToolsSession::wait_until(const std::string& expression) {
  command({{"cmd", "wait"}, {"expr", expression}});
}

void DevToolsSession::key(const std::string& key) {
  command({{"cmd", "key"}, {"key", key}});
}

void DevToolsSession::click(const std::string& selector) {
  command({{"cmd", "click"}, {"selector", selector}});
}

void DevToolsSession::reduce_motion(bool reduce) {
  command({{"cmd", "motion"}, {"reduce", reduce}});
}

void DevToolsSession::enable_scripts(bool enabled) {
  command({{"cmd", "scripts"}, {"enabled", enabled}});
}

std::vector<std::string> DevToolsSession::errors() {
  return command({{"cmd", "errors"}}).get<std::vector<std::string>>();
}

}  // namespace bbsdir::web_testing
