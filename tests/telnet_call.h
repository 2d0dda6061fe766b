// A telnet caller on loopback for end-to-end tests of `bbsdir --telnet`.
// The test listens on 127.0.0.1, connects to itself, and starts the built
// program with the accepted connection as its standard input and output,
// exactly as inetd or a socket unit with Accept=yes hands one over. The
// caller's side reads what the program sends, strips the telnet commands
// (kept for inspection) and replays the rest on the test terminal.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "testing/telnet_client.h"
#include "testing/vt_replay.h"

namespace bbsdir::testing {

// The built program, or empty when it is missing.
std::optional<std::filesystem::path> built_program();

class TelnetCall {
 public:
  struct Options {
    std::vector<std::string> arguments;  // after the program name
    VtReplay::Encoding encoding = VtReplay::Encoding::kUtf8;
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    bool small_buffers = false;  // the connection holds little in flight
  };

  TelnetCall(const std::filesystem::path& data_folder, const Options& options);
  ~TelnetCall();
  TelnetCall(const TelnetCall&) = delete;
  TelnetCall& operator=(const TelnetCall&) = delete;

  // Sends bytes as the client, whole.
  void send(std::string_view bytes) const;
  // Closes the caller's side at once with a reset, as a client that is killed.
  void hang_up();
  // From now on the caller reads nothing, as a client that stopped reading:
  // what the program sends piles up until the connection holds no more.
  void stop_reading() { reading_ = false; }

  // Reads what arrives (unless the caller stopped reading) until `check`
  // holds or `limit` passes; true when it held.
  bool eventually(const std::function<bool()>& check,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits, reading on as above, for the program to end; its exit status, if it did.
  std::optional<int> exit_status(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The program's resource use, once it has ended.
  const rusage& usage() const { return usage_; }

  const VtReplay& screen() const { return screen_; }
  const std::string& commands() const { return stream_.commands(); }
  // All data bytes the program sent, telnet removed.
  const std::string& data() const { return data_; }

 private:
  // Reads what is there, waiting at most `wait_ms` for it.
  void read_some(int wait_ms);

  int client_ = -1;
  bool reading_ = true;
  pid_t child_ = -1;
  std::optional<int> status_;
  rusage usage_{};
  ServerStream stream_;
  VtReplay screen_;
  std::string data_;
};

}  // namespace bbsdir::testing
