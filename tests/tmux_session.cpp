/*
 * Runs the program in a detached tmux session on a server of its own, named from the process id
 * and a counter. The constructor writes a shell script to the work folder and starts it in the
 * pane. The script saves stty state around the program, records the program's process id, prints
 * exit=N and then sleeps so the pane stays readable. All queries go through tmux(), whose printed
 * output is parsed into text, cells, cursor and flags, and the destructor kills the whole server.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/vt_replay.h"

namespace bbsdir::testing {

namespace {

// Returns everything the command printed, or an empty string when popen fails; the exit status
// from pclose is dropped.
std::string run_command(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), n);
  ::pclose(pipe);
  return output;
}

std::filesystem::path build_folder() {
  const char* build = std::getenv("BBSDIR_BUILD");
  return build != nullptr ? build : "build";
}

}  // namespace

// The path is made absolute because the script changes into the data folder before it starts the
// program.
std::optional<std::filesystem::path> TmuxSession::program() {
  const auto path = build_folder() / "bbsdir";
  if (!std::filesystem::exists(path)) return std::nullopt;
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) return std::nullopt;
  return std::filesystem::absolute(path);
}

TmuxSession::TmuxSession(const std::filesystem::path& data_folder, int columns, int rows,
                         const std::filesystem::path& command)
    : columns_(columns), rows_(rows) {
  static int sessions = 0;
  // The process id plus a counter keeps socket names apart across sessions in one process and
  // across test processes running at once.
  socket_ = "bbsdir-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
  const std::string work = work_.path().string();
  // The inner sh writes its own pid and then execs the program, so the pid recorded is the
  // program's. Writing to .tmp and renaming means a reader never sees a half-written file. With no
  // command given, *program() is used, so program() must have found the build.
  const std::string script =
      "cd " + shell_quoted(data_folder.string()) + " || exit 1\n" + "stty -g > " +
      shell_quoted(work + "/stty-before") + "\n" +
      "sh -c 'echo $$ > \"$0.tmp\" && mv \"$0.tmp\" \"$0\" && exec \"$1\"' " +
      shell_quoted(work + "/pid") + " " +
      shell_quoted((command.empty() ? *program() : command).string()) + "\n" +
      "echo \"exit=$?\"\n" + "stty -g > " + shell_quoted(work + "/stty-after") + "\n" +
      "exec sleep 600\n";
  work_.write_raw("run.sh", script);
  tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
       shell_quoted("sh " + shell_quoted(work + "/run.sh")));
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  // Unsetting TMUX lets this run inside another tmux, -L keeps to this session's server, and -f
  // /dev/null skips any user config.
  return run_command("env -u TMUX LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f /dev/null " +
                     arguments + " 2>/dev/null");
}

void TmuxSession::send_key(const std::string& key) const {
  tmux("send-keys " + shell_quoted(key));
}

void TmuxSession::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::signal_program(int signal_number) const {
  std::string pid;
  eventually([&] {
    pid = read_work_file("pid");
    return !pid.empty();
  });
  run_command("kill -" + std::to_string(signal_number) + " " + pid);
}

std::vector<std::string> TmuxSession::text() const {
  std::vector<std::string> lines;
  std::istringstream captured(tmux("capture-pane -p"));
  for (std::string line; std::getline(captured, line);)
    lines.push_back(line);
  return lines;
}

Frame TmuxSession::cells() const {
  // capture-pane ends each row with a bare line feed; the test terminal
  // needs the carriage return too, and no feed after the last row.
  std::string captured = tmux("capture-pane -p -e -N");
  if (!captured.empty() && captured.back() == '\n') captured.pop_back();
  std::string bytes;
  for (char c : captured) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  VtReplay terminal(columns_, rows_);
  try {
    terminal.feed(bytes);
    return terminal.frame();
  } catch (const std::exception&) {
    return Frame{};  // a pane the test terminal cannot read matches nothing expected
  }
}

std::pair<int, int> TmuxSession::cursor() const {
  int x = -1, y = -1;
  std::sscanf(tmux("display-message -p '#{cursor_x} #{cursor_y}'").c_str(), "%d %d", &x, &y);
  // tmux counts from 0, so 1 is added. If the output cannot be parsed, both values stay -1 and the
  // result is (0, 0).
  return {x + 1, y + 1};
}

std::string TmuxSession::stty_now() const {
  const std::string tty = tmux("display-message -p '#{pane_tty}'");
  return run_command("stty -g < " + shell_quoted(tty.substr(0, tty.find('\n'))));
}

bool TmuxSession::alternate_screen() const {
  return tmux("display-message -p '#{alternate_on}'").rfind("1", 0) == 0;
}

bool TmuxSession::autowrap() const {
  return tmux("display-message -p '#{wrap_flag}'").rfind("1", 0) == 0;
}

bool TmuxSession::eventually(const std::function<bool()>& check, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // check runs at least once, even with a zero limit, and is retried every 20 ms.
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::optional<int> TmuxSession::exit_status() const {
  for (const std::string& line : text()) {
    if (line.rfind("exit=", 0) == 0) return std::atoi(line.c_str() + 5);
  }
  return std::nullopt;
}

std::string TmuxSession::read_work_file(const std::string& name) const {
  std::ifstream in(work_.path() / name);
  std::stringstream content;
  // A file not yet written reads as empty, which is what signal_program polls on.
  content << in.rdbuf();
  return content.str();
}

bool shows_frame(const Frame& pane, const Frame& expected) {
  return visible_form(pane).cells == visible_form(expected).cells;
}

}  // namespace bbsdir::testing
