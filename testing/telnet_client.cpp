/*
 * Helpers for the calling side of a telnet test: a loopback port chosen by the kernel, and a
 * byte-by-byte state machine that splits server output into screen data and telnet commands,
 * keeping its state across feed calls so a command split between reads still parses.
 */
#include "testing/telnet_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "terminal/glyph_fallback.h"

namespace bbsdir::testing {

namespace {

constexpr std::uint8_t kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;

}  // namespace

int free_loopback_port() {
  // Binding to port 0 makes the kernel pick a port, and getsockname reads the pick back before the
  // probe is closed.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

std::string ServerStream::feed(std::string_view bytes) {
  std::string data;
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    switch (state_) {
      case State::kData:
        if (b == kIac) {
          state_ = State::kCommand;
        } else {
          data.push_back(c);
        }
        break;
      case State::kCommand:
        // IAC IAC is an escaped 255 that belongs to the data.
        if (b == kIac) {
          data.push_back(c);
          state_ = State::kData;
          break;
        }
        commands_ += {static_cast<char>(kIac), c};
        // SB opens a subnegotiation, WILL through DONT take one option byte, and any other command
        // ends after itself.
        state_ = b == kSb ? State::kSub : (b >= kWill && b <= kDont) ? State::kVerb : State::kData;
        break;
      case State::kVerb:
        commands_.push_back(c);
        state_ = State::kData;
        break;
      case State::kSub:
        commands_.push_back(c);
        if (b == kIac) state_ = State::kSubCommand;
        break;
      // Only IAC SE ends a subnegotiation; IAC and any other byte stay inside it.
      case State::kSubCommand:
        commands_.push_back(c);
        state_ = b == kSe ? State::kData : State::kSub;
        break;
    }
  }
  return data;
}

Frame as_cp437_client_shows(const Frame& expected) {
  Frame out = expected;
  for (Cell& cell : out.cells) {
    if (cell.glyph < 0x20 || cell.glyph == 0x7F) cell.glyph = cp437_wire_byte(cell.glyph);
  }
  return out;
}

}  // namespace bbsdir::testing
