// The caller's side of a probe on any bytes a board may send, cut into reads
// anywhere: the telnet client's answers and the screen are the same however
// the bytes were cut; the answers are whole commands and few (no
// negotiation loop); the capture holds to its limits; the SSH line is found
// or not the same way.
//
// Input: the first byte picks the read length (1 to 8 bytes, or all at once
// for 0); the rest is what the board sends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "tools/probe/login_capture.h"
#include "tools/probe/software_signatures.h"
#include "tools/probe/ssh_identification.h"
#include "tools/probe/telnet_client.h"

using namespace bbsdir;

namespace {

constexpr tools::CaptureLimits kLimits{100, 4096, 512};

struct Outcome {
  std::string replies;
  std::string screen;
  std::string kept;
  std::string ssh_line;

  bool operator==(const Outcome&) const = default;
};

Outcome call(std::string_view sent, std::size_t read_length) {
  tools::TelnetClient client;
  tools::LoginCapture capture(kLimits, 1'000'000);
  tools::SshIdentification ssh;
  Outcome out;
  if (read_length == 0) read_length = sent.size() + 1;
  std::int64_t now = 0;
  for (std::size_t at = 0; at < sent.size() && capture.room() > 0; at += read_length, ++now) {
    const std::string_view piece = sent.substr(at, std::min(read_length, capture.room()));
    std::string screen;
    client.feed(piece, out.replies, screen);
    FUZZ_CHECK(screen.size() <= piece.size(), "more screen than bytes read");
    out.screen += screen;
    capture.take(piece.size(), screen, now);
    ssh.take(piece);
  }
  FUZZ_CHECK(capture.received() <= kLimits.most_bytes, "read past the byte limit");
  FUZZ_CHECK(capture.screen().size() <= kLimits.kept_bytes, "kept past the screen limit");
  out.kept = capture.screen();
  out.ssh_line = ssh.line().value_or("");
  FUZZ_CHECK(out.ssh_line.size() <= 255, "an SSH line longer than 255 bytes");
  return out;
}

// Replies are IAC verb option, the window size or the terminal type.
void check_replies(std::string_view replies) {
  const std::string window = {'\xff', '\xfa', '\x1f', 0, 80, 0, 25, '\xff', '\xf0'};
  const std::string type = std::string{'\xff', '\xfa', '\x18', 0} + "ANSI" + "\xff\xf0";
  std::size_t commands = 0;
  while (!replies.empty()) {
    if (replies.starts_with(window)) {
      replies.remove_prefix(window.size());
    } else if (replies.starts_with(type)) {
      replies.remove_prefix(type.size());
    } else {
      FUZZ_CHECK(replies.size() >= 3 && replies[0] == '\xff', "a reply that is no command");
      const auto verb = static_cast<unsigned char>(replies[1]);
      FUZZ_CHECK(verb >= 251 && verb <= 254, "a reply that is no option command");
      replies.remove_prefix(3);
    }
    ++commands;
  }
  // Each option of each side, and the terminal type, a few times at most.
  FUZZ_CHECK(commands <= (2 * 256 + 2) * tools::kMostAnswersPerOption, "too many replies");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t read_length = data[0] % 9;
  const std::string_view sent(reinterpret_cast<const char*>(data + 1), size - 1);
  const Outcome whole = call(sent, 0);
  const Outcome pieces = call(sent, read_length);
  FUZZ_CHECK(pieces == whole, "cutting the reads changed the outcome");
  check_replies(whole.replies);
  static_cast<void>(tools::software_named_in(whole.kept));
  return 0;
}
