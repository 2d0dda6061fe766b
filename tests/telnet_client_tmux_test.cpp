// The CP437 path end to end through a real client: Debian's telnet, in a
// tmux pane, calls `bbsdir --telnet --charset=cp437` behind socat on
// loopback, its output shown through a small CP437-to-UTF-8 filter playing
// the BBS terminal program. Typed keys walk the intro, the menu and a
// detail, and the pane must match the headless screens cell for cell,
// control-range glyphs as the look-alikes the profile sends. Skipped when
// tmux, telnet, socat or python3 is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "telnet_call.h"
#include "terminal/glyph_fallback.h"
#include "testing/file_text.h"
#include "tmux_session.h"

namespace bbsdir::testing {
namespace {

bool have(const char* command) {
  return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

std::filesystem::path source_folder() {
  const char* source = std::getenv("BBSDIR_SOURCE");
  return source != nullptr ? source : ".";
}

// socat serving one telnet call: bbsdir for the first connection on `port`.
class SocatServer {
 public:
  SocatServer(const std::filesystem::path& data, int port, const std::filesystem::path& log) {
    const std::string listen = "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr";
    const std::string exec = "EXEC:" + built_program()->string() + " --telnet --charset=cp437";
    pid_ = ::fork();
    if (pid_ == 0) {
      const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log_fd < 0 || ::chdir(data.c_str()) != 0) ::_exit(127);
      ::dup2(log_fd, 2);
      ::execlp("socat", "socat", "-d", "-d", listen.c_str(), exec.c_str(), nullptr);
      ::_exit(127);
    }
  }
  ~SocatServer() {
    if (!ended()) ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool ended() {
    if (!ended_) ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
    return ended_;
  }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// The control bytes the cp437 profile sends raw, for the filter to draw.
std::string raw_controls() {
  std::string list;
  for (int byte = 1; byte < 0x20; ++byte) {
    if (!cp437_sends_raw_control(static_cast<std::uint8_t>(byte))) continue;
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x,", byte);
    list += hex;
  }
  return list;
}

TEST(TelnetClient, DebianTelnetShowsTheHeadlessScreensInCp437) {
  if (!TmuxSession::program() || !have("telnet") || !have("socat") || !have("python3")) {
    SKIP_UNLESS_CI("needs tmux, telnet, socat, python3 and the built bbsdir");
  }
  TempDataDir data;
  write_basic_directory(data, numbered_boards(40));
  data.write_strings("intro", {"Welcome \x01\x18\x19 to the \xCD\xCD test directory \xB0\xB1\xB2"});
  TempDataDir work;
  const int port = free_loopback_port();
  SocatServer server(data.path(), port, work.path() / "socat.log");
  ASSERT_TRUE(TmuxSession::eventually(
      [&] { return file_text(work.path() / "socat.log").find("listening") != std::string::npos; }));

  const auto client = work.path() / "call.sh";
  work.write_raw("call.sh", "#!/bin/sh\ntelnet 127.0.0.1 " + std::to_string(port) + " | python3 " +
                                (source_folder() / "tests" / "cp437_filter.py").string() + " " +
                                raw_controls() + "\n");
  std::filesystem::permissions(client, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  TmuxSession pane(data.path(), 80, 25, client);

  struct Step {
    std::string tmux_key;
    std::vector<int> pc_bytes;
  };
  const Step steps[] = {{"Space", {' '}}, {"Down", {0, 0x50}}, {"Down", {0, 0x50}},
                        {"Enter", {13}},  {"Space", {' '}},    {"Escape", {27}}};
  std::vector<int> keys;
  for (const Step& step : steps)
    keys.insert(keys.end(), step.pc_bytes.begin(), step.pc_bytes.end());
  const std::vector<Frame> screens = run_headless(data.path(), keys).waits;
  ASSERT_EQ(screens.size(), std::size(steps));

  for (std::size_t i = 0; i < screens.size(); ++i) {
    Frame expected = visible_form(as_cp437_client_shows(screens[i]));
    Frame shown;
    const bool matched = TmuxSession::eventually([&] {
      shown = visible_form(pane.cells());
      // ANSI-BBS clients wrap on writing the last column, so the profile
      // leaves the bottom-right cell unwritten: it is not compared.
      shown.at(kColumns, kRows) = expected.at(kColumns, kRows);
      return shown.cells == expected.cells;
    });
    ASSERT_TRUE(matched) << "screen " << i << " never showed; the pane has\n"
                         << [&] {
                              std::string rows;
                              for (const std::string& line : pane.text())
                                rows += line + "\n";
                              return rows;
                            }();
    pane.send_key(steps[i].tmux_key);
  }
  // Esc ends the call: bbsdir, then socat, then telnet in the pane.
  EXPECT_TRUE(TmuxSession::eventually([&] { return server.ended(); }));
  EXPECT_TRUE(WIFEXITED(server.status()) && WEXITSTATUS(server.status()) == 0);
  EXPECT_TRUE(TmuxSession::eventually([&] { return pane.exit_status().has_value(); }));
}

}  // namespace
}  // namespace bbsdir::testing
