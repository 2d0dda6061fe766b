/*
 * feed() passes each byte to byte(), a five-state parser that sends data bytes to data(), commands
 * to command(), option verbs to negotiate() and finished subnegotiations to
 * subnegotiation_ended(). Keys, replies, and the reported window size and terminal type collect in
 * members until the take_ functions empty them. opening() marks its requests as wanted before
 * anything arrives, so the client's first answers count as replies rather than new requests.
 */
#include "terminal/telnet_codec.h"

#include <utility>

namespace bbsdir {

using namespace telnet;

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCtrlC = 3;

// Options the server agrees to perform on DO; any other DO gets WONT.
bool server_performs(std::uint8_t option) {
  return option == kBinary || option == kEcho || option == kSuppressGoAhead;
}

// Options the client may enable with WILL; any other WILL gets DONT, echo included.
bool client_may_perform(std::uint8_t option) {
  return option == kBinary || option == kSuppressGoAhead || option == kWindowSize ||
         option == kTerminalType;
}

void append_command(std::string& out, std::uint8_t verb, std::uint8_t option) {
  out.push_back(static_cast<char>(kIac));
  out.push_back(static_cast<char>(verb));
  out.push_back(static_cast<char>(option));
}

}  // namespace

std::string TelnetCodec::opening() {
  // Setting kWantYes first means the client's matching WILL or DO completes the request silently
  // instead of being answered again.
  for (std::uint8_t option : {kEcho, kSuppressGoAhead, kBinary}) {
    ours_[option] = Option::kWantYes;
    append_command(replies_, kWill, option);
  }
  for (std::uint8_t option : {kBinary, kWindowSize, kTerminalType}) {
    theirs_[option] = Option::kWantYes;
    append_command(replies_, kDo, option);
  }
  return take_replies();
}

void TelnetCodec::feed(std::string_view bytes) {
  for (char c : bytes)
    byte(static_cast<std::uint8_t>(c));
}

std::string TelnetCodec::take_keys() {
  return std::exchange(keys_, {});
}

std::string TelnetCodec::take_replies() {
  return std::exchange(replies_, {});
}

std::optional<TelnetWindowSize> TelnetCodec::take_window_size() {
  return std::exchange(new_size_, std::nullopt);
}

std::optional<std::string> TelnetCodec::take_terminal_type() {
  return std::exchange(new_type_, std::nullopt);
}

bool TelnetCodec::settled() const {
  // A refusal leaves the option kNo, which counts as answered just as a report does.
  const bool size_known = size_reported_ || theirs_[kWindowSize] == Option::kNo;
  const bool type_known = type_reported_ || theirs_[kTerminalType] == Option::kNo;
  return size_known && type_known;
}

bool TelnetCodec::binary_output() const {
  return ours_[kBinary] == Option::kYes;
}

void TelnetCodec::byte(std::uint8_t b) {
  switch (state_) {
    case State::kData:
      if (b == kIac) {
        state_ = State::kCommand;
      } else {
        data(b);
      }
      break;
    case State::kCommand:
      command(b);
      break;
    // verb_ holds WILL, WONT, DO or DONT; this byte is its option code.
    case State::kVerb:
      state_ = State::kData;
      negotiate(verb_, b);
      break;
    case State::kSub:
      if (b == kIac) {
        state_ = State::kSubCommand;
      } else if (sub_.size() < kMaxSubnegotiation) {
        sub_.push_back(static_cast<char>(b));
      }
      break;
    case State::kSubCommand:
      if (b == kIac) {  // a doubled 0xFF inside the subnegotiation
        if (sub_.size() < kMaxSubnegotiation) sub_.push_back(static_cast<char>(b));
        state_ = State::kSub;
      } else if (b == kSe) {
        state_ = State::kData;
        subnegotiation_ended();
      } else {
        // Any other command cuts a malformed subnegotiation short, as BSD
        // telnetd does, so a client that forgot IAC SE is not deaf forever.
        sub_.clear();
        command(b);
      }
      break;
  }
}

// A data byte: CR NUL and CR LF are the network's end of line, one Enter.
void TelnetCodec::data(std::uint8_t b) {
  // Every byte resets after_cr_, so only the byte right after a CR can be swallowed: CR LF yields
  // CR, and CR x yields CR x.
  const bool ends_line = after_cr_ && (b == 0 || b == kLf);
  after_cr_ = b == kCr;
  if (!ends_line) keys_.push_back(static_cast<char>(b));
}

// The byte after an IAC outside a subnegotiation.
void TelnetCodec::command(std::uint8_t b) {
  state_ = State::kData;
  if (b == kIac) {
    data(b);
  } else if (b >= kWill && b <= kDont) {
    verb_ = b;
    state_ = State::kVerb;
  } else if (b == kSb) {
    sub_.clear();
    state_ = State::kSub;
  } else if (b == kIp) {
    keys_.push_back(static_cast<char>(kCtrlC));
  }
  // NOP, go-ahead, break, erase, are-you-there and stray bytes mean nothing
  // to a full-screen program.
}

void TelnetCodec::negotiate(std::uint8_t verb, std::uint8_t option) {
  if (verb == kWill || verb == kWont) client_will(option, verb == kWill);
  if (verb == kDo || verb == kDont) client_do(option, verb == kDo);
}

void TelnetCodec::client_will(std::uint8_t option, bool will) {
  // A kWantYes state means this is the answer to our DO and needs no reply; only a kNo state marks
  // a fresh offer, which is answered with DO.
  Option& state = theirs_[option];
  if (will) {
    if (!client_may_perform(option)) {
      reply(kDont, option);
    } else if (state != Option::kYes) {
      if (state == Option::kNo) reply(kDo, option);
      state = Option::kYes;
      client_option_enabled(option);
    }
  } else if (state != Option::kNo) {
    // A WONT after our DO is a refusal and is not answered; only an option in kYes is acknowledged
    // with DONT.
    if (state == Option::kYes) reply(kDont, option);
    state = Option::kNo;
  }
}

void TelnetCodec::client_do(std::uint8_t option, bool do_it) {
  Option& state = ours_[option];
  if (do_it) {
    if (!server_performs(option)) {
      reply(kWont, option);
    } else if (state != Option::kYes) {
      if (state == Option::kNo) reply(kWill, option);
      state = Option::kYes;
    }
  } else if (state != Option::kNo) {
    if (state == Option::kYes) reply(kWont, option);
    state = Option::kNo;
  }
}

void TelnetCodec::client_option_enabled(std::uint8_t option) {
  // Once terminal type is on, the server asks at once with IAC SB TERMINAL-TYPE SEND IAC SE.
  if (option != kTerminalType) return;
  replies_ += std::string{static_cast<char>(kIac),          static_cast<char>(kSb),
                          static_cast<char>(kTerminalType), static_cast<char>(kSend),
                          static_cast<char>(kIac),          static_cast<char>(kSe)};
}

void TelnetCodec::subnegotiation_ended() {
  const std::string sub = std::exchange(sub_, {});
  if (sub.empty()) return;
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(sub[i]); };
  if (at(0) == kWindowSize && sub.size() >= 5) {
    // Width and height are 16-bit big-endian values, so bytes 0 80 0 24 give 80 x 24; doubled 0xFF
    // bytes were already undoubled in byte().
    const TelnetWindowSize size{at(1) << 8 | at(2), at(3) << 8 | at(4)};
    size_reported_ = true;
    new_size_ = size;
  } else if (at(0) == kTerminalType && sub.size() >= 2 && at(1) == kIs && !type_reported_) {
    std::string name;
    for (std::size_t i = 2; i < sub.size() && name.size() < kMaxTerminalType; ++i) {
      // Spaces, control bytes and non-ASCII bytes are skipped, not replaced.
      if (at(i) > ' ' && at(i) < 0x7F) name.push_back(sub[i]);
    }
    type_reported_ = true;
    if (!name.empty()) new_type_ = name;
  }
}

void TelnetCodec::reply(std::uint8_t verb, std::uint8_t option) {
  append_command(replies_, verb, option);
}

std::string telnet_encode(std::string_view bytes, bool binary) {
  std::string out;
  // The reserve leaves room for some doubled or NUL-padded bytes; more simply grows the string.
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    out.push_back(bytes[i]);
    if (b == kIac) out.push_back(bytes[i]);
    // The lookahead sees only this call's bytes, so outside binary mode a CR ending `bytes` is
    // always followed by NUL.
    const bool line_feed_follows = i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (b == kCr && !binary && !line_feed_follows) out.push_back('\0');
  }
  return out;
}

}  // namespace bbsdir
