// Faults that lose nothing: a data file that disappears or turns into
// something unreadable while the program runs shows the missing-file screen;
// a read error ends a file the way its end does; a terminal that hangs up
// ends the program at once, and a hostile directory leaves the terminal as
// it found it.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "browser/program.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "fixtures.h"
#include "headless/headless_frontend.h"
#include "skip_unless_ci.h"
#include "testing/terminal_bytes.h"

namespace bbsdir {
namespace {

using testing::KeyScript;
using testing::TempDataDir;
using Clock = std::chrono::steady_clock;

// A wait index that FaultRun::at maps to final_screen instead of an entry of waits, so a Check can
// look at what was left on screen after the program ended.
constexpr int kFinal = -1;

// Headless keys, with something done to the data folder right after the
// key of a given wait is read.
class FaultingFrontend : public Frontend {
 public:
  // The keys go to the HeadlessFrontend that plays them back; each hook in `after_wait` is keyed
  // by a wait index counted from zero and runs once, right after the key answering that wait is
  // read.
  FaultingFrontend(std::vector<int> keys, std::map<std::size_t, std::function<void()>> after_wait)
      : keys_(std::move(keys)), after_wait_(std::move(after_wait)) {}
  void present(const Frame& frame) override { keys_.present(frame); }
  // A new wait shows as growth of keys_.waits() across the inner read, and the size before that
  // read is the index of the wait just answered: if two waits were recorded and the read records a
  // third, the hook keyed 2 runs. Reads that record no wait run no hook.
  int read_byte() override {
    const std::size_t waits_before = keys_.waits().size();
    const int byte = keys_.read_byte();
    if (keys_.waits().size() > waits_before) {
      const auto hook = after_wait_.find(waits_before);
      // The hook runs before the byte is returned, so the fault is in place before the program
      // acts on the key.
      if (hook != after_wait_.end()) hook->second();
    }
    return byte;
  }
  // run_with_faults reads the recorded waits and the last screen through this once the run has
  // ended.
  const HeadlessFrontend& keys() const { return keys_; }

 private:
  HeadlessFrontend keys_;
  std::map<std::size_t, std::function<void()>> after_wait_;
};

// Everything one run leaves behind; send_run and receive_run move it field by field, so a new
// field has to be added to both.
struct FaultRun {
  int status = 0;
  std::vector<Frame> waits;
  Frame final_screen;
  std::string error_text;
  // kFinal picks final_screen; any other index goes through vector::at, so a Check naming a wait
  // the run never reached throws std::out_of_range and fails the test rather than reading past the
  // end.
  const Frame& at(int wait) const { return wait == kFinal ? final_screen : waits.at(wait); }
};

// Each object is built on the one before it: frontend, then console, then session.
FaultRun run_with_faults(const std::filesystem::path& folder, std::vector<int> keys,
                         std::map<std::size_t, std::function<void()>> after_wait = {}) {
  FaultingFrontend frontend(std::move(keys), std::move(after_wait));
  PcConsole console(frontend);
  Session session(console, DataDirectory(folder));
  FaultRun run;
  run.status = run_browser(session);
  // One more present after run_browser returns, so the frontend's last frame, copied into
  // final_screen, is the screen the program ended on.
  console.present();
  run.waits = frontend.keys().waits();
  run.final_screen = frontend.keys().last();
  run.error_text = console.error_text();
  return run;
}

// Root reads any file, so a run that needs a read really denied drops to an
// unprivileged user first: in a child process that owns the data folder, with
// the run's screens sent back through a pipe.
constexpr uid_t kUnprivilegedId = 65534;  // nobody

// Loops because a write may take fewer bytes than asked; an error or a zero-byte write ends the
// child with status 3, which run_unprivileged turns into no run.
void write_all(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written <= 0) _exit(3);
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Returns false on an error or on the pipe's end before `size` bytes have come, as when the child
// exits without sending; receive_run then gives nullopt.
bool read_all(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The order is status, wait count, each Frame as raw bytes, final screen, error length, error
// bytes, and receive_run reads the same order. Copying a Frame as raw bytes rests on the
// static_assert and on both ends being the same forked process image.
void send_run(int fd, const FaultRun& run) {
  static_assert(std::is_trivially_copyable_v<Frame>);
  const std::size_t waits = run.waits.size(), error_size = run.error_text.size();
  write_all(fd, &run.status, sizeof run.status);
  write_all(fd, &waits, sizeof waits);
  for (const Frame& frame : run.waits)
    write_all(fd, &frame, sizeof frame);
  write_all(fd, &run.final_screen, sizeof run.final_screen);
  write_all(fd, &error_size, sizeof error_size);
  write_all(fd, run.error_text.data(), error_size);
}

// The wait count read from the pipe sizes the vector before its frames are filled; a short read at
// any step gives nullopt.
std::optional<FaultRun> receive_run(int fd) {
  FaultRun run;
  std::size_t waits = 0, error_size = 0;
  if (!read_all(fd, &run.status, sizeof run.status) || !read_all(fd, &waits, sizeof waits))
    return std::nullopt;
  run.waits.resize(waits);
  for (Frame& frame : run.waits)
    if (!read_all(fd, &frame, sizeof frame)) return std::nullopt;
  if (!read_all(fd, &run.final_screen, sizeof run.final_screen) ||
      !read_all(fd, &error_size, sizeof error_size))
    return std::nullopt;
  run.error_text.resize(error_size);
  if (!read_all(fd, run.error_text.data(), error_size)) return std::nullopt;
  return run;
}

// Ownership of every entry and of the folder passes to the unprivileged id while still root,
// because after setuid these chowns would be refused; lchown changes links themselves, not their
// targets. Groups and gid are dropped before uid for the same reason, and the final geteuid check
// confirms root was really left.
bool become_unprivileged(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (::lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return false;
  return ::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) == 0 &&
         ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
         ::setuid(kUnprivilegedId) == 0 && ::geteuid() != 0;
}

// Runs as run_with_faults does, as an unprivileged user when this is root.
std::optional<FaultRun> run_unprivileged(const std::filesystem::path& folder, std::vector<int> keys,
                                         std::map<std::size_t, std::function<void()>> after_wait) {
  // Not root: permissions already deny reads, so the run stays in this process.
  if (::geteuid() != 0) return run_with_faults(folder, std::move(keys), std::move(after_wait));
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  // The child exits 0 after sending its run, 2 if privileges could not be dropped, 3 if sending
  // failed.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (!become_unprivileged(folder)) _exit(2);
    send_run(channel[1], run_with_faults(folder, std::move(keys), std::move(after_wait)));
    _exit(0);
  }
  ::close(channel[1]);
  // The parent's write end is closed first so that receive_run sees the pipe end if the child dies
  // before writing; a failed fork (negative child) gives no run.
  std::optional<FaultRun> run = child > 0 ? receive_run(channel[0]) : std::nullopt;
  ::close(channel[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  // A received run counts only if the child exited normally with 0. After a failed fork status
  // stays 0, but run is already nullopt.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return run;
}

// How a file stops being readable.
struct Loss {
  // Shown in test names after the victim's name.
  const char* name;
  // Turns the file at the given path into something the program cannot read as that file.
  std::function<void(const std::filesystem::path&)> apply;
  // Set where the loss only bites for a process that is not root.
  bool needs_unprivileged_run = false;
};

// Every loss but MadeUnreadable removes the file first and puts something unreadable in its place;
// MadeUnreadable keeps the file and takes away all its permissions.
const Loss kLosses[] = {
    {"Removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
    {"ReplacedByFolder",
     [](const std::filesystem::path& p) {
       std::filesystem::remove(p);
       std::filesystem::create_directory(p);
     }},
    {"ReplacedByFifo",
     [](const std::filesystem::path& p) {
       std::filesystem::remove(p);
       // ASSERT_EQ in a void lambda returns from the lambda only; the failure is recorded and the
       // run goes on.
       ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
     }},
    {"DanglingLink",
     [](const std::filesystem::path& p) {
       std::filesystem::remove(p);
       std::filesystem::create_symlink(p.parent_path() / "nowhere", p);
     }},
    {"LinkToDevice",
     [](const std::filesystem::path& p) {
       std::filesystem::remove(p);
       std::filesystem::create_symlink("/dev/zero", p);
     }},
    {"MadeUnreadable",
     [](const std::filesystem::path& p) {
       std::filesystem::permissions(p, std::filesystem::perms::none);
     },
     true},
};

// Text expected at `column`, `row` on the screen of wait index `wait` (or kFinal), compared over
// exactly text.size() cells, so trailing spaces such as those in "Board 0   " must match too.
struct Check {
  int wait;
  int row;
  int column;
  std::string text;
};

// Which file goes, when, and what the screens show afterwards.
struct Victim {
  const char* name;
  const char* file;
  // The file is lost right after the key answering this wait is read.
  std::size_t after_wait;
  std::vector<int> keys;
  std::vector<Check> checks;
  // What console.error_text() must return; only the Init victim expects one, and its message also
  // shows on the final screen.
  std::string error_text = "";
};

const Victim kVictims[] = {
    {"DetailFile",
     "file0000",
     1,
     KeyScript().key(' ').key('\r').key(' '),
     {{2, 2, 33, "FILE READ ERROR!"},
      {2, 25, 25, "Press any key to return to menu."},
      {3, 8, 5, "Board 0   "}},
     ""},
    {"PageFile",
     "select.0",
     1,
     KeyScript().key(' ').key('s').key(' '),
     {{2, 2, 33, "FILE READ ERROR!"},
      {2, 10, 23, "Press any key to return to main menu."},
      {3, 3, 50, "Total number of BBS's:  3"}},
     ""},
    {"MenuBackground",
     "M1",
     2,
     KeyScript().key(' ').key('\r').key(' ').key(27),
     {{3, 2, 33, "FILE READ ERROR!"}, {3, 8, 5, "Board 0"}},
     ""},
    {"Farewell", "M2", 1, KeyScript().key(' ').key(27), {{kFinal, 2, 33, "FILE READ ERROR!"}}, ""},
    {"Init",
     "init",
     0,
     KeyScript().key(' '),
     {{kFinal, 2, 1, "Error opening file \"init\""}},
     "\nError opening file \"init\"\n\n"},
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const Loss& loss, std::ostream* out) {
  *out << loss.name;
}
void PrintTo(const Victim& victim, std::ostream* out) {
  *out << victim.name;
}

// Combine pairs every loss with every victim, so each way of losing a file is tried on each file.
class FileLostWhileRunning : public ::testing::TestWithParam<std::tuple<Loss, Victim>> {};

TEST_P(FileLostWhileRunning, ShowsTheMissingFileScreen) {
  const auto& [loss, victim] = GetParam();
  TempDataDir dir;
  testing::write_basic_directory(dir, testing::numbered_boards(3));
  dir.write_strings("select.0", {"--options--", "3", "1", "Option"});
  const std::filesystem::path victim_path = dir.path() / victim.file;
  const std::map<std::size_t, std::function<void()>> hooks = {
      {victim.after_wait, [&] { loss.apply(victim_path); }}};
  // A loss that needs the unprivileged run tries it first; if that fails the ASSERT ends the test,
  // so the in-process run below serves only the other losses.
  const std::optional<FaultRun> unprivileged =
      loss.needs_unprivileged_run ? run_unprivileged(dir.path(), victim.keys, hooks) : std::nullopt;
  ASSERT_TRUE(!loss.needs_unprivileged_run || unprivileged) << "the unprivileged run failed";
  const FaultRun run =
      unprivileged ? *unprivileged : run_with_faults(dir.path(), victim.keys, hooks);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error_text, victim.error_text);
  for (const Check& check : victim.checks) {
    const std::string text = testing::text_at(run.at(check.wait), check.column, check.row,
                                              static_cast<int>(check.text.size()));
    EXPECT_EQ(text, check.text) << "wait " << check.wait << ", row " << check.row;
  }
  // Put permissions back so the folder can be removed.
  std::error_code ignored;
  // Runs whatever the loss was; the error is ignored when the path is gone or a link leads
  // nowhere.
  std::filesystem::permissions(victim_path, std::filesystem::perms::owner_all, ignored);
}

INSTANTIATE_TEST_SUITE_P(Faults, FileLostWhileRunning,
                         ::testing::Combine(::testing::ValuesIn(kLosses),
                                            ::testing::ValuesIn(kVictims)),
                         [](const auto& info) {
                           // Victim name first, then loss, e.g. "DetailFileRemoved".
                           return std::string(std::get<1>(info.param).name) +
                                  std::get<0>(info.param).name;
                         });

// /proc/self/mem is a regular file whose first byte cannot be read: every
// read of it fails with EIO, never reaching an end of file.
bool read_error_file_available() {
  std::FILE* file = std::fopen("/proc/self/mem", "rb");
  if (file == nullptr) return false;
  // Counts only if the first getc both returns EOF and sets the error flag, which tells a failed
  // read apart from an empty file.
  const bool fails = std::getc(file) == EOF && std::ferror(file) != 0;
  std::fclose(file);
  return fails;
}

class ReadError : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadError, EndsTheFileLikeItsEnd) {
  if (!read_error_file_available()) GTEST_SKIP() << "no file here fails to read";
  const std::string file = GetParam();
  const std::vector<int> keys =
      KeyScript().key(' ').key('\r').key(' ').key('s').key(' ').key('\r').key(27);
  // Builds the same folder for both runs, differing only in `file`: a link to a file whose reads
  // fail, or an empty file. The checks below require the two runs to be indistinguishable in
  // status, error text and every screen.
  auto run_with = [&](bool read_error) {
    TempDataDir dir;
    testing::write_basic_directory(dir, testing::numbered_boards(3));
    dir.write_strings("select.0", {"--options--", "3", "1", "Option"});
    dir.remove(file);
    if (read_error) {
      std::filesystem::create_symlink("/proc/self/mem", dir.path() / file);
    } else {
      dir.write_raw(file, "");
    }
    return run_with_faults(dir.path(), keys);
  };
  const FaultRun failing = run_with(true);
  const FaultRun empty = run_with(false);
  EXPECT_EQ(failing.status, 0);
  EXPECT_EQ(failing.status, empty.status);
  EXPECT_EQ(failing.error_text, empty.error_text);
  ASSERT_EQ(failing.waits.size(), empty.waits.size());
  for (std::size_t i = 0; i < failing.waits.size(); ++i)
    EXPECT_EQ(failing.waits[i], empty.waits[i]) << "screen at wait " << i;
  EXPECT_EQ(failing.final_screen, empty.final_screen);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadError,
                         ::testing::Values("init", "intro", "M1", "M2", "M3", "select.0",
                                           "file0000"),
                         [](const auto& info) {
                           // gtest names take only letters, digits and underscores, so "select.0"
                           // becomes "select_0".
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

// The real program on a pseudo-terminal.
class PtyProgram {
 public:
  // Starts bbsdir in `folder` on a new pty; with `controlling` the pty is
  // its controlling terminal (so a hang-up also sends SIGHUP).
  PtyProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
             bool controlling) {
    // O_NOCTTY keeps the test process from taking the pty as its own controlling terminal; grantpt
    // and unlockpt must succeed before the slave can be opened. An early return leaves pid_ at -1,
    // so started() reports false.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slave_name = ::ptsname(master_);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ::ioctl(master_, TIOCSWINSZ, &size);
    // The parent opens the slave too, to record its settings in before_ before the program touches
    // them and to have a descriptor for reading them back afterwards.
    slave_ = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ::tcgetattr(slave_, &before_);
    pid_ = ::fork();
    if (pid_ == 0) {
      // setsid leaves the child in a new session with no terminal; opening the slave without
      // O_NOCTTY and then TIOCSCTTY makes it the controlling terminal. Otherwise the program only
      // sees failing reads and writes when the master closes.
      if (controlling) ::setsid();
      const int tty = ::open(slave_name.c_str(), controlling ? O_RDWR : O_RDWR | O_NOCTTY);
      // Exit codes 120 and 121 mark a failed setup and a failed exec in the child.
      if (tty < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
      if (controlling) ::ioctl(tty, TIOCSCTTY, 0);
      ::dup2(tty, 0);
      ::dup2(tty, 1);
      ::dup2(tty, 2);
      // Only the program's own descriptors: a copy of the master would keep the pty up.
      for (int fd : {master_, slave_, tty})
        if (fd > 2) ::close(fd);
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
  }
  // A program not yet seen to end is killed and reaped, so no test leaves a child running.
  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    close_master();
    if (slave_ >= 0) ::close(slave_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0 && slave_ >= 0; }

  // Reads what the program sends until `text` has come, or the deadline.
  bool read_until(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd watched{master_, POLLIN, 0};
      if (::poll(&watched, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // A short write fails the test; the ASSERT returns only from this method.
  void type(std::string_view keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Closing the master is the hang-up, since the child closed its inherited copy.
  void close_master() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  // Waits for the program to end; false if it is still running at the deadline.
  bool wait_for_exit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      // A short read for text that never comes drains pending output, so a program blocked on
      // writing can go on, and paces the loop at 20 ms.
      if (master_ >= 0) read_until("\x01never", std::chrono::milliseconds(20));
      // WNOHANG keeps this from blocking; on the reaping call wait4 also fills usage_ with the
      // child's CPU time.
      const pid_t done = ::wait4(pid_, &status_, WNOHANG, &usage_);
      if (done == pid_) {
        ended_ = true;
        return true;
      }
      if (Clock::now() >= deadline) return false;
      // With no master to read, a 10 ms sleep paces the loop instead.
      if (master_ < 0) ::usleep(10000);
    }
  }

  int status() const { return status_; }
  // User plus system time, e.g. 1 s 500000 µs of user and 0 s 200000 µs of system time give 1.7.
  double cpu_seconds() const {
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage_.ru_utime) + seconds(usage_.ru_stime);
  }
  const std::string& output() const { return output_; }
  const termios& before() const { return before_; }
  int slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open so the pty outlives the program
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  // Filled only once wait_for_exit has reaped the program.
  rusage usage_{};
  termios before_{};
  std::string output_;
};

// Empty when BBSDIR_BUILD is unset or holds no bbsdir, which the tests pass to SKIP_UNLESS_CI.
std::filesystem::path program_path() {
  const char* build = std::getenv("BBSDIR_BUILD");
  if (build == nullptr) return {};
  const std::filesystem::path program = std::filesystem::path(build) / "bbsdir";
  return std::filesystem::exists(program) ? program : std::filesystem::path{};
}

class TerminalHangUp : public ::testing::TestWithParam<bool> {};

// After the menu is up the master closes; the program must end within 5 s, by exit rather than by
// a signal, with status 0 and under 2 s of CPU, which catches a loop that keeps retrying failed
// reads. Runs with and without the pty as controlling terminal.
TEST_P(TerminalHangUp, EndsTheProgramPromptlyWithoutSpinning) {
  const std::filesystem::path program = program_path();
  if (program.empty()) SKIP_UNLESS_CI("the bbsdir program is not built here");
  TempDataDir dir;
  testing::write_basic_directory(dir, testing::numbered_boards(3));
  PtyProgram pty(program, dir.path(), /*controlling=*/GetParam());
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.read_until("Welcome", std::chrono::seconds(10))) << pty.output();
  pty.type(" ");
  ASSERT_TRUE(pty.read_until("Board 2", std::chrono::seconds(10))) << pty.output();

  // The master goes: reads and writes on the terminal now fail with EIO.
  pty.close_master();
  ASSERT_TRUE(pty.wait_for_exit(std::chrono::seconds(5))) << "still running after the hang-up";
  ASSERT_TRUE(WIFEXITED(pty.status())) << "ended by signal " << WTERMSIG(pty.status());
  EXPECT_EQ(WEXITSTATUS(pty.status()), 0);
  EXPECT_LT(pty.cpu_seconds(), 2.0) << "busy after the hang-up";
}

INSTANTIATE_TEST_SUITE_P(Pty, TerminalHangUp, ::testing::Bool(), [](const auto& info) {
  return info.param ? std::string("ControllingTerminal") : std::string("OtherTerminal");
});

// The data files carry terminal control sequences in every place the program shows text; the run
// goes through intro, menu, selection and exit, and its whole output is then checked with
// find_unsafe_terminal_bytes against kProgramModes.
TEST(HostileDirectoryOnATerminal, LeavesTheTerminalAsItFoundIt) {
  const std::filesystem::path program = program_path();
  if (program.empty()) SKIP_UNLESS_CI("the bbsdir program is not built here");
  TempDataDir dir;
  testing::write_basic_directory(dir, testing::numbered_boards(3));
  dir.write_strings("intro", {"\x1b]0;owned\x07\x1b[?1049l\x1b[?7hWelcome\x0e\x1b(0",
                              "\x1bP$q\"p\x1b\\\x9b"
                              "6n\x1b]52;c;eA==\x07"});
  dir.write_strings("M1", {"\x1b[?25l\x1b[?1000h\x1b[>4;2m\x1b=\x1b)0"});
  dir.write_init({{"\x1b]2;owned\x07Named", 1, 0, 0}, {"\x1b[?1049lTwo", 0, 0, 0}});
  dir.write_strings("select.0", {"--options--", "3", "1", "\x1b]0;owned\x07Opt"});
  dir.write_strings("M2", {"Bye\x1b[?1049h\x1b[?7l\x0e"});
  // The program runs with the pty as its controlling terminal.
  PtyProgram pty(program, dir.path(), /*controlling=*/true);
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(pty.read_until("Welcome", std::chrono::seconds(10))) << pty.output();
  pty.type(" ");
  ASSERT_TRUE(pty.read_until("Named", std::chrono::seconds(10)));
  pty.type("s");
  ASSERT_TRUE(pty.read_until("Opt", std::chrono::seconds(10)));
  pty.type("\r");
  pty.type("\x1b");
  ASSERT_TRUE(pty.wait_for_exit(std::chrono::seconds(10)));
  ASSERT_TRUE(WIFEXITED(pty.status()));
  EXPECT_EQ(WEXITSTATUS(pty.status()), 0);

  const std::string& out = pty.output();
  // A nonempty result is shown as the failure message.
  const auto problem = testing::find_unsafe_terminal_bytes(out, testing::kProgramModes, true);
  EXPECT_FALSE(problem.has_value()) << problem.value_or("");
  // The last word on each mode is the one that gives the terminal back.
  EXPECT_LT(out.rfind("\x1b[?1049h"), out.rfind("\x1b[?1049l"));
  EXPECT_LT(out.rfind("\x1b[?7l"), out.rfind("\x1b[?7h"));
  // The farewell text still gets through.
  EXPECT_NE(out.find("Bye"), std::string::npos);
  termios after{};
  // Read through the slave descriptor the parent kept open, after the program has ended, and
  // compared word by word with the settings recorded before it started.
  ASSERT_EQ(::tcgetattr(pty.slave(), &after), 0);
  const termios& before = pty.before();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // The control characters compared as a byte string of exactly NCCS bytes, so zero entries count
  // too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.c_cc), NCCS),
            std::string(reinterpret_cast<const char*>(before.c_cc), NCCS));
}

}  // namespace
}  // namespace bbsdir
