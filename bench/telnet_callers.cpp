#include "telnet_callers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"
#include "headless/headless_run.h"
#include "pty_session.h"
#include "testing/file_text.h"
#include "testing/telnet_client.h"
#include "testing/vt_replay.h"

namespace bbsdir::bench {

namespace {

using Clock = std::chrono::steady_clock;
using testing::ServerStream;
using testing::VtReplay;

constexpr int kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDo = 253;
constexpr auto kScreenWait = std::chrono::seconds(60);  // per screen, under the heaviest load

// The session: the bytes a telnet client sends per key, and the PC keys the
// headless run takes for them.
struct Script {
  std::vector<std::string> sent;
  std::vector<Frame> screens;           // screens[i]: what key i finds, as the client shows it
  std::vector<std::string> final_rows;  // the last screen's rows with text, as shown
};

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

// What a BBS terminal program answers to the server's opening.
std::string client_answers() {
  return bytes({kIac, kDo,  1,     kIac,  kDo,  3,    kIac, kDo, 0,  kIac, kWill,
                0,    kIac, kWill, 31,    kIac, kSb,  31,   0,   80, 0,    25,
                kIac, kSe,  kIac,  kWill, 24,   kIac, kSb,  24,  0}) +
         "ANSI" + bytes({kIac, kSe});
}

// The client's view of a frame, the bottom-right cell left out: ANSI-BBS
// clients wrap on writing it, so the cp437 profile never does.
Frame comparable(const Frame& frame) {
  Frame out = testing::visible_form(frame);
  out.at(kColumns, kRows) = Cell{};
  out.cursor_column = out.cursor_row = 1;
  return out;
}

std::vector<std::string> rows_with_text(const Frame& frame) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kRows; ++row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column)
      append_utf8(text, cp437_to_unicode(
                            frame.at(column, row).glyph == 0 ? ' ' : frame.at(column, row).glyph));
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    if (!text.empty()) rows.push_back(text);
  }
  return rows;
}

Script make_script(const std::filesystem::path& folder) {
  Script script;
  std::vector<int> keys;
  const auto add = [&](const std::string& sent, std::initializer_list<int> pc) {
    script.sent.push_back(sent);
    keys.insert(keys.end(), pc);
  };
  add(" ", {' '});
  for (int i = 0; i < 10; ++i)
    add("\x1b[B", {0, 0x50});
  add(bytes({13, 0}), {13});  // Enter as telnet sends it: the detail
  add(" ", {' '});            // back to the menu
  add("s", {'s'});            // the first selection page
  add(" ", {' '});            // toggle its first option
  add(bytes({13, 0}), {13});  // the menu with the selection in force
  add("\x1b", {27});
  const HeadlessRun run = run_headless(folder, keys);
  if (run.waits.size() != script.sent.size()) throw std::runtime_error("unexpected session shape");
  for (const Frame& frame : run.waits)
    script.screens.push_back(comparable(testing::as_cp437_client_shows(frame)));
  script.final_rows = rows_with_text(testing::as_cp437_client_shows(run.final_screen));
  return script;
}

struct CallerResult {
  std::string failure;         // empty when the caller ended on the expected screen
  std::vector<double> key_ms;  // key sent to its screen complete, Esc left out
};

class Caller {
 public:
  explicit Caller(int port) : screen_(kColumns, kRows, VtReplay::Encoding::kCp437) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("cannot connect");
    }
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~Caller() { ::close(fd_); }

  void send(const std::string& data) const {
    if (::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(data.size())) {
      throw std::runtime_error("send failed");
    }
  }

  // Reads until the screen shows `expected` or the deadline passes.
  bool wait_for(const Frame& expected, Clock::time_point deadline) {
    while (comparable(screen_.frame()).cells != expected.cells) {
      if (!read_some(deadline)) return false;
    }
    return true;
  }

  // Reads until the server closes the connection.
  bool wait_for_end(Clock::time_point deadline) {
    while (!ended_) {
      if (!read_some(deadline)) return false;
    }
    return true;
  }

  const VtReplay& screen() const { return screen_; }

 private:
  bool read_some(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || ended_) return false;
    pollfd ready = {fd_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[16384];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      ended_ = true;
      return true;
    }
    screen_.feed(stream_.feed(std::string_view(buffer, static_cast<std::size_t>(n))));
    return true;
  }

  int fd_ = -1;
  bool ended_ = false;
  ServerStream stream_;
  VtReplay screen_;
};

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// How callers are spread over time. Unpaced, every caller connects the
// moment the latch opens and sends each key the moment its screen is
// complete: the worst burst there can be. Paced, as people call: each
// connects at its own moment within `arrival_spread` and reads each screen
// for a while (`think_min` to `think_max`) before the next key.
struct Pace {
  std::chrono::milliseconds arrival_spread{0};
  std::chrono::milliseconds think_min{0};
  std::chrono::milliseconds think_max{0};
};

void pause_for(std::chrono::milliseconds span) {
  if (span.count() > 0) std::this_thread::sleep_for(span);
}

CallerResult call(int port, const Script& script, std::latch& start, const Pace& pace,
                  unsigned seed) {
  CallerResult result;
  std::mt19937 random(seed);
  const auto between = [&](std::chrono::milliseconds low, std::chrono::milliseconds high) {
    return std::chrono::milliseconds(
        std::uniform_int_distribution<long long>(low.count(), high.count())(random));
  };
  start.arrive_and_wait();
  pause_for(between(std::chrono::milliseconds(0), pace.arrival_spread));
  try {
    Caller caller(port);
    caller.send(client_answers());
    Clock::time_point sent_at{};
    for (std::size_t i = 0; i < script.sent.size(); ++i) {
      if (!caller.wait_for(script.screens[i], Clock::now() + kScreenWait)) {
        result.failure = "screen " + std::to_string(i) + " never came";
        return result;
      }
      if (i > 0) result.key_ms.push_back(ms_between(sent_at, Clock::now()));
      pause_for(between(pace.think_min, pace.think_max));
      sent_at = Clock::now();
      caller.send(script.sent[i]);
    }
    if (!caller.wait_for_end(Clock::now() + kScreenWait)) {
      result.failure = "the program did not end";
      return result;
    }
    const Frame last = caller.screen().frame();
    if (rows_with_text(last) != script.final_rows) result.failure = "wrong final screen";
  } catch (const std::exception& error) {
    result.failure = error.what();
  } catch (...) {
    result.failure = "the test terminal could not read the output";
  }
  return result;
}

// The command line of `engine` accepting callers on `port` and starting the
// measuring runner for each, which runs bbsdir and appends its figures to
// `usage_log` when it ends; and what the engine logs once it listens.
struct EngineCommand {
  std::vector<std::string> argv;
  std::string listening;
};

EngineCommand engine_command(Engine engine, const std::string& program, int port,
                             const std::filesystem::path& usage_log) {
  const std::vector<std::string> run = {BBSDIR_MEASURED_RUN, usage_log.string(), program,
                                        "--telnet", "--charset=cp437"};
  if (engine == Engine::kSocketActivate) {
    std::vector<std::string> argv = {"systemd-socket-activate", "--inetd", "-a", "-l",
                                     "127.0.0.1:" + std::to_string(port)};
    // It starts each process with an environment of its own making.
    if (std::getenv("BBSDIR_SAMPLE_MS")) argv.insert(argv.end(), {"-E", "BBSDIR_SAMPLE_MS"});
    argv.insert(argv.end(), run.begin(), run.end());
    return {argv, "Listening on"};
  }
  std::string exec = "EXEC:";
  for (const std::string& word : run)
    exec += (word == run.front() ? "" : " ") + word;
  return {
      {"socat", "-d", "-d",
       "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork,backlog=512", exec},
      "listening"};
}

// An engine accepting callers on `port`, each one's bbsdir run through the
// measuring runner.
class Server {
 public:
  Server(const std::filesystem::path& folder, const EngineCommand& command,
         const std::filesystem::path& log) {
    std::vector<char*> argv;
    for (const std::string& word : command.argv)
      argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log_fd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
      ::dup2(log_fd, 2);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (testing::file_text(log).find(command.listening) == std::string::npos) {
      if (Clock::now() > deadline)
        throw std::runtime_error(command.argv[0] + " did not start listening");
      ::poll(nullptr, 0, 10);
    }
  }
  ~Server() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

struct Figures {
  int callers = 0;
  int finished = 0;
  std::string first_failure;
  double wall_s = 0;
  std::vector<double> key_ms;
  std::vector<double> peak_kb;
  std::vector<double> pss_kb;      // sampled: empty unless asked for
  std::vector<double> private_kb;  // the same
  std::vector<double> cpu_ms;
  double callers_cpu_ms = 0;  // the bench's caller threads, all rounds
  double engine_cpu_ms = 0;   // the engine and the runners, without bbsdir
  int failed_exits = 0;
};

double cpu_ms(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs `rounds` rounds of `callers` simultaneous callers.
Figures run_callers(const std::filesystem::path& folder, const std::string& program, Engine engine,
                    const Script& script, int callers, int rounds, const Pace& pace = {}) {
  const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                     ("bbsdir-bench-telnet-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  const auto usage_log = work / "usage";
  std::filesystem::remove(usage_log);
  Figures figures;
  const double self_start = cpu_ms(RUSAGE_SELF), children_start = cpu_ms(RUSAGE_CHILDREN);
  {
    const int port = testing::free_loopback_port();
    Server server(folder, engine_command(engine, program, port, usage_log), work / "engine.log");
    const auto start_time = Clock::now();
    for (int round = 0; round < rounds; ++round) {
      std::latch start(callers);
      std::vector<CallerResult> results(callers);
      std::vector<std::thread> threads;
      for (int i = 0; i < callers; ++i)
        threads.emplace_back([&, i] {
          results[i] = call(port, script, start, pace, static_cast<unsigned>(round * callers + i));
        });
      for (std::thread& thread : threads)
        thread.join();
      for (const CallerResult& result : results) {
        ++figures.callers;
        if (result.failure.empty()) {
          ++figures.finished;
        } else if (figures.first_failure.empty()) {
          figures.first_failure = result.failure;
        }
        figures.key_ms.insert(figures.key_ms.end(), result.key_ms.begin(), result.key_ms.end());
      }
    }
    figures.wall_s = ms_between(start_time, Clock::now()) / 1000 / rounds;
    // Every process has written its line once its caller saw the end; wait
    // for the last few to be flushed, bounded.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    const auto lines_logged = [&] {
      const std::string text = testing::file_text(usage_log);
      return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    while (lines_logged() < figures.callers && Clock::now() < deadline) {
      ::poll(nullptr, 0, 10);
    }
  }
  // The engine has ended and been waited for, and it waited for its runners.
  figures.callers_cpu_ms = cpu_ms(RUSAGE_SELF) - self_start;
  figures.engine_cpu_ms = cpu_ms(RUSAGE_CHILDREN) - children_start;
  std::istringstream lines(testing::file_text(usage_log));
  for (std::string line; std::getline(lines, line);) {
    long peak = 0, pss = 0, own = 0;
    long long user_us = 0, system_us = 0;
    int status = -1;
    if (std::sscanf(line.c_str(), "%ld,%lld,%lld,%d,%ld,%ld", &peak, &user_us, &system_us, &status,
                    &pss, &own) == 6) {
      figures.peak_kb.push_back(static_cast<double>(peak));
      figures.cpu_ms.push_back(static_cast<double>(user_us + system_us) / 1000);
      figures.engine_cpu_ms -= figures.cpu_ms.back();
      if (pss > 0) figures.pss_kb.push_back(static_cast<double>(pss));
      if (own > 0) figures.private_kb.push_back(static_cast<double>(own));
      if (status != 0) ++figures.failed_exits;
    }
  }
  std::filesystem::remove_all(work);
  return figures;
}

double maximum(const std::vector<double>& samples) {
  return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

void print_row(const char* label, double alone, double loaded, double paced, const char* format) {
  std::printf("  %-44s", label);
  std::printf(format, alone);
  std::printf(format, loaded);
  std::printf(format, paced);
  std::printf("\n");
}

}  // namespace

void report_telnet_callers(const std::filesystem::path& folder, const std::string& program,
                           int callers, Engine engine) {
  const Script script = make_script(folder);
  // Sizes are sampled for the lone caller only: 200 samplers would add load.
  ::setenv("BBSDIR_SAMPLE_MS", "2", 1);
  const Figures alone = run_callers(folder, program, engine, script, 1, 10);
  ::unsetenv("BBSDIR_SAMPLE_MS");
  const Figures loaded = run_callers(folder, program, engine, script, callers, 1);
  const Pace people{std::chrono::milliseconds(2000), std::chrono::milliseconds(100),
                    std::chrono::milliseconds(300)};
  const Figures paced = run_callers(folder, program, engine, script, callers, 1, people);
  std::printf(
      "\n7. Telnet callers through %s on 127.0.0.1 (cp437; %zu keys: intro, 10 moves,\n"
      "   a detail, a selection, Esc); at once: %d callers from one instant, each key sent\n"
      "   as its screen completes; paced: %d callers arriving over 2 s, 0.1-0.3 s before each "
      "key\n",
      engine == Engine::kSocketActivate ? "systemd-socket-activate --inetd -a" : "socat",
      script.sent.size(), callers, callers);
  std::printf("  %-44s%12s%12s%12s\n", "", "one caller", "at once", "paced");
  const auto row = [&](const char* label, const auto& figure, const char* format) {
    print_row(label, figure(alone), figure(loaded), figure(paced), format);
  };
  row(
      "callers (one: 10 rounds of one)", [](const Figures& f) { return f.callers; }, "%12.0f");
  row(
      "ended on the expected final screen", [](const Figures& f) { return f.finished; }, "%12.0f");
  row(
      "key to screen, median (ms)", [](const Figures& f) { return spread(f.key_ms).median; },
      "%12.2f");
  row(
      "key to screen, 99th percentile (ms)", [](const Figures& f) { return spread(f.key_ms).p99; },
      "%12.2f");
  row(
      "peak memory per caller, median (KB)",
      [](const Figures& f) { return spread(f.peak_kb).median; }, "%12.0f");
  row(
      "peak memory per caller, largest (KB)", [](const Figures& f) { return maximum(f.peak_kb); },
      "%12.0f");
  std::printf("  %-44s%12.0f%12s%12s\n", "proportional set per caller, median (KB)",
              spread(alone.pss_kb).median, "-", "-");
  std::printf("  %-44s%12.0f%12s%12s\n", "private dirty memory per caller, median (KB)",
              spread(alone.private_kb).median, "-", "-");
  row(
      "CPU per session, median (ms)", [](const Figures& f) { return spread(f.cpu_ms).median; },
      "%12.1f");
  row(
      "CPU per session, largest (ms)", [](const Figures& f) { return maximum(f.cpu_ms); },
      "%12.1f");
  const auto per_session = [](const Figures& figures, double total) {
    return figures.callers > 0 ? total / figures.callers : 0.0;
  };
  row(
      "engine and runner CPU per session (ms)",
      [&](const Figures& f) { return per_session(f, f.engine_cpu_ms); }, "%12.1f");
  row(
      "callers' CPU per session (bench, ms)",
      [&](const Figures& f) { return per_session(f, f.callers_cpu_ms); }, "%12.1f");
  row(
      "wall time per round (s)", [](const Figures& f) { return f.wall_s; }, "%12.2f");
  row(
      "exit statuses other than 0", [](const Figures& f) { return f.failed_exits; }, "%12.0f");
  for (const Figures* figures : {&alone, &loaded, &paced}) {
    if (figures->finished != figures->callers)
      throw std::runtime_error("telnet callers: not all ended on the expected screen (" +
                               figures->first_failure + ")");
  }
}

}  // namespace bbsdir::bench
