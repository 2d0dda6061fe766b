// The caller's side of a telnet negotiation, as a BBS terminal program
// answers it: a CP437 ANSI terminal of 80x25 that takes binary both ways
// and suppresses go-ahead, and refuses every other option.
//
// What a board sends is hostile: this is fed the bytes exactly as they come,
// split anywhere, and returns the bytes to send back and the bytes of the
// screen. It never loops: an option already in the state asked for is not
// answered again (a board repeating "DO TTYPE" gets one answer), and each
// option is answered a few times at most however the board flips it, so a
// board looping on options gets silence, not an echo.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bbsdir::tools {

namespace telnet {
inline constexpr unsigned char kIac = 255;
inline constexpr unsigned char kDont = 254;
inline constexpr unsigned char kDo = 253;
inline constexpr unsigned char kWont = 252;
inline constexpr unsigned char kWill = 251;
inline constexpr unsigned char kSb = 250;
inline constexpr unsigned char kSe = 240;
inline constexpr unsigned char kBinary = 0;
inline constexpr unsigned char kEcho = 1;
inline constexpr unsigned char kSuppressGoAhead = 3;
inline constexpr unsigned char kTerminalType = 24;
inline constexpr unsigned char kWindowSize = 31;
inline constexpr unsigned char kSend = 1;  // TTYPE SEND
inline constexpr unsigned char kIs = 0;    // TTYPE IS
}  // namespace telnet

inline constexpr const char* kTerminalTypeName = "ANSI";
inline constexpr int kWindowColumns = 80;
inline constexpr int kWindowRows = 25;
// How often one option (one side) or one subnegotiation is answered at most.
inline constexpr int kMostAnswersPerOption = 3;

class TelnetClient {
 public:
  // Takes `bytes` from the board: appends what to send back to `reply` and
  // the screen's bytes (commands taken out, IAC IAC as one 0xFF) to `data`.
  void feed(std::string_view bytes, std::string& reply, std::string& data);

 private:
  enum class Phase : std::uint8_t { kData, kCommand, kOption, kSub, kSubCommand };

  void command(unsigned char verb, unsigned char option, std::string& reply);
  void subnegotiation(std::string& reply);
  // Sends `verb option` unless this option has had its answers already.
  bool answer(unsigned char verb, unsigned char option, std::string& reply);

  Phase phase_ = Phase::kData;
  unsigned char verb_ = 0;
  std::string sub_;                          // the subnegotiation read so far (bounded)
  std::array<bool, 256> we_do_{};            // our side of each option is on
  std::array<bool, 256> they_do_{};          // the board's side of each option is on
  std::array<std::uint8_t, 512> answers_{};  // by side (0 ours, 1 theirs) and option
  int sub_answers_ = 0;
};

// Whether we take up the option on our side (the board says DO) and on the
// board's side (the board says WILL).
bool client_will(unsigned char option);
bool client_accepts(unsigned char option);

}  // namespace bbsdir::tools
