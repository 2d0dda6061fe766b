// The telnet codec on any bytes a client may send, cut into reads anywhere.
// What comes out is the same however the bytes were cut; keys are never more
// than the bytes fed; replies are whole telnet commands, a few per command
// received, so no negotiation loop can start; a terminal type stays short
// and printable. And whatever the server sends through telnet_encode reads
// back as the same bytes on the client's side of the same protocol.
//
// Input: the first byte picks the read length (1 to 8 bytes, or all at once
// for 0); the rest is what the client sends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "terminal/telnet_codec.h"

using namespace bbsdir;

namespace {

struct Outcome {
  std::string keys;
  std::string replies;
  std::optional<TelnetWindowSize> size;
  std::optional<std::string> type;
  bool settled = false;
  bool binary = false;

  bool operator==(const Outcome&) const = default;
};

Outcome decode(std::string_view sent, std::size_t read_length) {
  TelnetCodec codec;
  codec.opening();
  Outcome out;
  if (read_length == 0) read_length = sent.size() + 1;
  for (std::size_t at = 0; at < sent.size(); at += read_length) {
    codec.feed(sent.substr(at, read_length));
    out.keys += codec.take_keys();
    out.replies += codec.take_replies();
    if (auto size = codec.take_window_size()) out.size = size;
    if (auto type = codec.take_terminal_type()) {
      FUZZ_CHECK(!out.type.has_value(), "a second terminal type was reported");
      out.type = type;
    }
  }
  out.settled = codec.settled();
  out.binary = codec.binary_output();
  return out;
}

// Replies are IAC verb option, or the one request for the terminal type.
void check_replies(std::string_view replies) {
  const std::string send_type = {'\xff', '\xfa', '\x18', '\x01', '\xff', '\xf0'};
  while (!replies.empty()) {
    if (replies.substr(0, send_type.size()) == send_type) {
      replies.remove_prefix(send_type.size());
      continue;
    }
    FUZZ_CHECK(replies.size() >= 3, "a reply cut short");
    const auto verb = static_cast<std::uint8_t>(replies[1]);
    FUZZ_CHECK(static_cast<std::uint8_t>(replies[0]) == telnet::kIac, "a reply without IAC");
    FUZZ_CHECK(verb >= telnet::kWill && verb <= telnet::kDont, "a reply that is no negotiation");
    replies.remove_prefix(3);
  }
}

// What a client's telnet sees of `data` sent through telnet_encode: its own
// codec gives the bytes back, a CR LF read as the one CR it stands for.
void check_round_trip(std::string_view data, bool binary) {
  TelnetCodec client;
  client.feed(telnet_encode(data, binary));
  std::string expected;
  for (std::size_t i = 0; i < data.size(); ++i) {
    expected.push_back(data[i]);
    const bool cr_then_ends = data[i] == '\r' && i + 1 < data.size() &&
                              (data[i + 1] == '\n' || (data[i + 1] == '\0' && binary));
    if (cr_then_ends) ++i;
  }
  FUZZ_CHECK(client.take_keys() == expected, "encoded output does not read back as sent");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t read_length = data[0] % 9;
  const std::string_view sent(reinterpret_cast<const char*>(data + 1), size - 1);

  const Outcome cut = decode(sent, read_length);
  const Outcome whole = decode(sent, 0);
  FUZZ_CHECK(cut == whole, "bytes cut into reads decode differently");
  FUZZ_CHECK(whole.keys.size() <= sent.size(), "more keys than bytes");
  FUZZ_CHECK(whole.replies.size() <= 3 * sent.size(), "replies out of proportion to the input");
  check_replies(whole.replies);
  if (whole.type) {
    FUZZ_CHECK(!whole.type->empty(), "an empty terminal type was reported");
    FUZZ_CHECK(whole.type->size() <= TelnetCodec::kMaxTerminalType, "terminal type too long");
    for (char c : *whole.type)
      FUZZ_CHECK(c > ' ' && c < 0x7F, "terminal type with a byte that is not printable");
  }
  if (whole.size) {
    FUZZ_CHECK(whole.size->columns >= 0 && whole.size->columns <= 0xFFFF, "width out of range");
    FUZZ_CHECK(whole.size->rows >= 0 && whole.size->rows <= 0xFFFF, "height out of range");
  }

  check_round_trip(sent, true);
  check_round_trip(sent, false);
  return 0;
}
