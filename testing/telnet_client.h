// The caller's side of a telnet connection to `bbsdir --telnet`, shared by
// the end-to-end tests and the benchmark's callers: the server's bytes
// split into screen data and telnet commands, the screen a BBS terminal
// program shows for a frame, and a loopback port to serve a call on.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace bbsdir::testing {

// A loopback port no one listens on now (the kernel's pick for a socket bound to 0).
int free_loopback_port();

// Telnet bytes from a server, split into the data for the screen and the
// commands (IAC sequences and subnegotiations, as sent).
class ServerStream {
 public:
  // Returns the data bytes in `bytes`; commands are added to commands().
  std::string feed(std::string_view bytes);
  const std::string& commands() const { return commands_; }

 private:
  enum class State { kData, kCommand, kVerb, kSub, kSubCommand } state_ = State::kData;
  std::string commands_;
};

// `expected` as a BBS terminal program shows it from the cp437 profile:
// control-range glyphs that a client would act on arrive as look-alikes.
Frame as_cp437_client_shows(const Frame& expected);

}  // namespace bbsdir::testing
