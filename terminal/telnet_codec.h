// The telnet protocol between a caller's client and the terminal front end,
// for `bbsdir --telnet` run by inetd, a socket unit or socat on a connection.
// A pure state machine: the caller feeds the bytes read from the connection
// and takes out key bytes, replies to send back, and what the client told
// about itself (window size, terminal type); it never reads or writes.
//
// The server asks for what a full-screen program needs:
//   WILL ECHO               the client stops echoing keys locally; the screen
//                           is all the program sends, so nothing is echoed;
//   WILL SUPPRESS-GO-AHEAD  character at a time, no go-ahead signals;
//   WILL/DO BINARY          8-bit bytes both ways, for CP437 glyphs;
//   DO NAWS                 the client reports its window size (RFC 1073);
//   DO TERMINAL-TYPE        the client names its terminal (RFC 1091).
// Every other option is refused. Options follow RFC 1143's rules, so a
// client cannot start a negotiation loop, and a client that never answers
// leaves everything at its defaults.
//
// Keys: IAC sequences are removed, IAC IAC is a 0xFF byte, CR NUL and CR LF
// are one CR (Enter), and IAC IP (a client's interrupt) is Ctrl-C. Nothing
// here grows with the input: a subnegotiation keeps at most
// kMaxSubnegotiation bytes however long it runs, and keys and replies are
// taken out after every feed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bbsdir {

namespace telnet {
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kIp = 244;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kIac = 255;

inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kTerminalType = 24;
inline constexpr std::uint8_t kWindowSize = 31;

inline constexpr std::uint8_t kIs = 0;    // terminal type subnegotiation: IS name
inline constexpr std::uint8_t kSend = 1;  // terminal type subnegotiation: SEND
}  // namespace telnet

// A window size as the client reported it; 0 in either means "unknown".
struct TelnetWindowSize {
  int columns = 0;
  int rows = 0;
  bool operator==(const TelnetWindowSize&) const = default;
};

class TelnetCodec {
 public:
  // Room for any subnegotiation this server reads: a terminal type name is
  // at most 40 characters (RFC 1091), a window size 9 bytes.
  static constexpr std::size_t kMaxSubnegotiation = 64;
  static constexpr std::size_t kMaxTerminalType = 40;

  // What the server sends as soon as the caller is connected.
  std::string opening();

  void feed(std::string_view bytes);

  // Key bytes decoded so far, emptied by the call.
  std::string take_keys();
  // Bytes to send back to the client, emptied by the call.
  std::string take_replies();
  // The window size, when the client has reported a new one since the last call.
  std::optional<TelnetWindowSize> take_window_size();
  // The terminal type, once, when the client has named one: printable ASCII
  // only, at most kMaxTerminalType characters.
  std::optional<std::string> take_terminal_type();

  // True once the client has answered the requests for window size and
  // terminal type, each with a value or a refusal.
  bool settled() const;
  // True when the client has agreed to take 8-bit bytes from the server.
  bool binary_output() const;

 private:
  // RFC 1143 states of one side of one option. No queue is kept: this server
  // never changes its mind about an option, so "want no" never arises.
  enum class Option : std::uint8_t { kNo, kYes, kWantYes };
  enum class State : std::uint8_t { kData, kCommand, kVerb, kSub, kSubCommand };

  void byte(std::uint8_t b);
  void data(std::uint8_t b);
  void command(std::uint8_t b);
  void negotiate(std::uint8_t verb, std::uint8_t option);
  void client_will(std::uint8_t option, bool will);  // WILL or WONT from the client
  void client_do(std::uint8_t option, bool do_it);   // DO or DONT from the client
  void subnegotiation_ended();
  void reply(std::uint8_t verb, std::uint8_t option);
  void client_option_enabled(std::uint8_t option);

  State state_ = State::kData;
  std::uint8_t verb_ = 0;
  bool after_cr_ = false;
  std::string sub_;                   // the subnegotiation being read, capped
  std::array<Option, 256> ours_{};    // options the server performs (WILL)
  std::array<Option, 256> theirs_{};  // options the client performs (DO)
  bool size_reported_ = false;
  bool type_reported_ = false;
  std::string keys_;
  std::string replies_;
  std::optional<TelnetWindowSize> new_size_;
  std::optional<std::string> new_type_;
};

// `bytes` as the server sends them on the connection: 0xFF doubled, and,
// unless the client takes binary, a carriage return not followed by a line
// feed sent as CR NUL, as the network virtual terminal requires.
std::string telnet_encode(std::string_view bytes, bool binary);

}  // namespace bbsdir
