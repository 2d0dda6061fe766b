// The real program without a terminal: keys from a pipe or file go through
// the same decoder, and what goes to standard output is exactly what an
// 80 x 25 terminal would get, so the test terminal can replay it. Standard
// error gets the program's error text only when it is not the same file.
// A telnet caller on pipes who hangs up ends the program quietly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "testing/file_text.h"
#include "testing/vt_replay.h"

namespace bbsdir::testing {
namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
  std::string error;
};

std::filesystem::path program() {
  return program_in_build();
}

// Runs the program in `data` with `keys` written into a pipe on its standard
// input, then the pipe closed; its output goes to files, and with
// `merge_error` standard error is the output file.
ProgramRun run_program(const TempDataDir& data, const std::string& keys, bool merge_error) {
  TempDataDir work;
  const auto out = work.path() / "out";
  const auto err = work.path() / "err";
  const std::string exe = program().string();
  int key_pipe[2];
  if (::pipe(key_pipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd =
        merge_error ? out_fd : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0 || ::chdir(data.path().c_str()) != 0) ::_exit(127);
    ::dup2(key_pipe[0], 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    ::close(key_pipe[1]);
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(key_pipe[0]);
  // The keys are far fewer than a pipe holds, so this never blocks.
  [[maybe_unused]] const ssize_t written = ::write(key_pipe[1], keys.data(), keys.size());
  ::close(key_pipe[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = file_text(out);
  run.error = merge_error ? "" : file_text(err);
  return run;
}

class WithoutTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(program())) SKIP_UNLESS_CI("needs the built bbsdir");
    write_basic_directory(data_, numbered_boards(30));
  }
  TempDataDir data_;
};

TEST_F(WithoutTerminal, PipedKeysRunToTheFarewellAndTheOutputReplays) {
  const ProgramRun run = run_program(data_, " \x1b", false);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error, "");
  VtReplay terminal;
  ASSERT_NO_THROW(terminal.feed(run.output));
  // The terminal is left as it was found, the farewell printed on the normal screen.
  EXPECT_FALSE(terminal.alternate_screen());
  EXPECT_TRUE(terminal.autowrap());
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_TRUE(terminal.colours_reset());
  EXPECT_FALSE(terminal.in_update());
  const HeadlessRun expected = run_headless(data_.path(), {' ', 27});
  EXPECT_EQ(terminal.row_text(1), trimmed_row(expected.final_screen, 1));
}

TEST_F(WithoutTerminal, MenuKeysFromAPipeAreDecoded) {
  // Down as a terminal sends it, then Enter: the detail of the second board.
  const ProgramRun run = run_program(data_, " \x1b[B\r", false);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Detail of Board 1"), std::string::npos);
}

TEST_F(WithoutTerminal, InputEndingEarlyEndsTheProgramQuietly) {
  EXPECT_EQ(run_program(data_, "", false).status, 0);
  EXPECT_EQ(run_program(data_, " \x1b[", false).status, 0);  // a sequence cut off by the end
}

TEST_F(WithoutTerminal, ErrorTextGoesToASeparateStandardErrorOnly) {
  data_.remove("init");
  const ProgramRun separate = run_program(data_, " ", false);
  EXPECT_EQ(separate.status, 0);
  EXPECT_EQ(separate.error, "\nError opening file \"init\"\n\n");
  // Sent to the same file as the screen, it is already there in the last screen.
  const ProgramRun merged = run_program(data_, " ", true);
  EXPECT_EQ(merged.output, separate.output);
  VtReplay terminal;
  terminal.feed(merged.output);
  EXPECT_EQ(terminal.row_text(2), "Error opening file \"init\"");
}

// socat's "pipes" hands a caller over on two pipes; one who hangs up while
// the program negotiates leaves it writing into a pipe nobody reads, which
// must end the program as any hang-up does, not kill it with SIGPIPE.
TEST_F(WithoutTerminal, TelnetCallerOnPipesWhoHungUpEndsTheProgramQuietly) {
  TempDataDir work;
  const auto err = work.path() / "err";
  const std::string exe = program().string();
  int keys[2], screen[2];
  ASSERT_EQ(::pipe(keys), 0);
  ASSERT_EQ(::pipe(screen), 0);
  ::close(keys[1]);    // the caller sends nothing more
  ::close(screen[0]);  // and reads nothing more
  const pid_t child = ::fork();
  if (child == 0) {
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err_fd < 0 || ::chdir(data_.path().c_str()) != 0) ::_exit(127);
    ::signal(SIGPIPE, SIG_DFL);  // as inetd or socat starts it, whatever this test does
    ::dup2(keys[0], 0);
    ::dup2(screen[1], 1);
    ::dup2(err_fd, 2);
    ::execl(exe.c_str(), exe.c_str(), "--telnet", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(keys[0]);
  ::close(screen[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(file_text(err), "");
}

}  // namespace
}  // namespace bbsdir::testing
