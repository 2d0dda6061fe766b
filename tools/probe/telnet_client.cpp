/*
 * Parses a board's telnet stream byte by byte. Phase, verb and subnegotiation persist between feed
 * calls, so input split anywhere parses alike. Data bytes go to the screen, and option commands go
 * to command, which agrees only to a fixed set and replies through answer, which counts replies
 * per side and option. A finished subnegotiation goes to subnegotiation, which answers nothing but
 * a terminal type request.
 */
#include "tools/probe/telnet_client.h"

namespace bbsdir::tools {

namespace {

// A subnegotiation longer than this is cut: ours need a few bytes.
constexpr std::size_t kLongestSubnegotiation = 64;

void append_command(std::string& reply, unsigned char verb, unsigned char option) {
  reply += static_cast<char>(telnet::kIac);
  reply += static_cast<char>(verb);
  reply += static_cast<char>(option);
}

// A byte inside a subnegotiation, IAC doubled.
void append_sub_byte(std::string& reply, unsigned char byte) {
  reply += static_cast<char>(byte);
  if (byte == telnet::kIac) reply += static_cast<char>(byte);
}

void append_window_size(std::string& reply) {
  append_command(reply, telnet::kSb, telnet::kWindowSize);
  for (int value : {kWindowColumns, kWindowRows}) {
    // Each size is sent as two bytes, high byte first: 80 gives 0x00 0x50 and 25 gives 0x00 0x19;
    // a 0xFF byte would be doubled.
    append_sub_byte(reply, static_cast<unsigned char>(value >> 8));
    append_sub_byte(reply, static_cast<unsigned char>(value & 0xFF));
  }
  reply += static_cast<char>(telnet::kIac);
  reply += static_cast<char>(telnet::kSe);
}

void append_terminal_type(std::string& reply) {
  append_command(reply, telnet::kSb, telnet::kTerminalType);
  reply += static_cast<char>(telnet::kIs);
  reply += kTerminalTypeName;
  reply += static_cast<char>(telnet::kIac);
  reply += static_cast<char>(telnet::kSe);
}

}  // namespace

bool client_will(unsigned char option) {
  return option == telnet::kBinary || option == telnet::kSuppressGoAhead ||
         option == telnet::kTerminalType || option == telnet::kWindowSize;
}

bool client_accepts(unsigned char option) {
  return option == telnet::kBinary || option == telnet::kSuppressGoAhead;
}

bool TelnetClient::answer(unsigned char verb, unsigned char option, std::string& reply) {
  const bool ours = verb == telnet::kWill || verb == telnet::kWont;
  // WILL and WONT concern our side (slots 0 to 255), DO and DONT the board's (256 to 511); so WILL
  // TTYPE counts in slot 24.
  std::uint8_t& count = answers_[(ours ? 0 : 256) + option];
  // Once an option's answers are spent, it returns false, so the caller leaves that option's state
  // unchanged.
  if (count >= kMostAnswersPerOption) return false;
  ++count;
  append_command(reply, verb, option);
  return true;
}

void TelnetClient::command(unsigned char verb, unsigned char option, std::string& reply) {
  switch (verb) {
    case telnet::kDo:
      if (!client_will(option)) {
        answer(telnet::kWont, option, reply);
      } else if (!we_do_[option] && answer(telnet::kWill, option, reply)) {
        we_do_[option] = true;
        if (option == telnet::kWindowSize) append_window_size(reply);
      }
      break;
    case telnet::kDont:
      // A DONT for an option that is off is ignored, as is a WONT below for one the board has not
      // turned on.
      if (we_do_[option] && answer(telnet::kWont, option, reply)) we_do_[option] = false;
      break;
    case telnet::kWill:
      if (!client_accepts(option)) {
        answer(telnet::kDont, option, reply);
      } else if (!they_do_[option] && answer(telnet::kDo, option, reply)) {
        they_do_[option] = true;
      }
      break;
    case telnet::kWont:
      if (they_do_[option] && answer(telnet::kDont, option, reply)) they_do_[option] = false;
      break;
  }
}

void TelnetClient::subnegotiation(std::string& reply) {
  // Needs at least the option byte and the request byte.
  if (sub_.size() < 2) return;
  const auto option = static_cast<unsigned char>(sub_[0]);
  const auto request = static_cast<unsigned char>(sub_[1]);
  // Only TTYPE SEND is answered, and only after we agreed to TTYPE.
  if (option != telnet::kTerminalType || request != telnet::kSend || !we_do_[option]) return;
  // One count covers all subnegotiations, not each option.
  if (sub_answers_ >= kMostAnswersPerOption) return;
  ++sub_answers_;
  append_terminal_type(reply);
}

void TelnetClient::feed(std::string_view bytes, std::string& reply, std::string& data) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (phase_) {
      case Phase::kData:
        if (byte == telnet::kIac) {
          phase_ = Phase::kCommand;
        } else {
          data += c;
        }
        break;
      case Phase::kCommand:
        // IAC IAC stands for one literal 0xFF screen byte.
        if (byte == telnet::kIac) {
          data += c;
          phase_ = Phase::kData;
        } else if (byte == telnet::kSb) {
          sub_.clear();
          phase_ = Phase::kSub;
        } else if (byte >= telnet::kWill && byte <= telnet::kDont) {
          verb_ = byte;
          phase_ = Phase::kOption;
        } else {
          phase_ = Phase::kData;  // NOP, GA, a stray SE and the like: nothing to do
        }
        break;
      case Phase::kOption:
        command(verb_, byte, reply);
        phase_ = Phase::kData;
        break;
      case Phase::kSub:
        if (byte == telnet::kIac) {
          phase_ = Phase::kSubCommand;
        } else if (sub_.size() < kLongestSubnegotiation) {
          sub_ += c;
        }
        break;
      case Phase::kSubCommand:
        if (byte == telnet::kIac) {
          // A doubled IAC inside a subnegotiation is one 0xFF byte of it.
          if (sub_.size() < kLongestSubnegotiation) sub_ += c;
          phase_ = Phase::kSub;
        } else {
          // SE ends it; any other command ends it too, as a board that
          // forgets the SE must not swallow the rest of its screen.
          subnegotiation(reply);
          phase_ = Phase::kData;
          // The byte is fed again in command phase, so IAC WILL inside an unended subnegotiation
          // ends it and is then read as WILL. The recursion is one level deep, since command phase
          // never feeds again.
          if (byte != telnet::kSe) {
            phase_ = Phase::kCommand;
            const char again = c;
            std::string_view rest(&again, 1);
            feed(rest, reply, data);
          }
        }
        break;
    }
  }
}

}  // namespace bbsdir::tools
