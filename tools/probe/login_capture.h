// What a board sends after it answers, read with limits that hold whatever
// it does: the reading stops when the board has been quiet for a while after
// it last sent some of its screen, when it has sent `most_bytes`, or when
// the call's time is up; a board that trickles a byte a second, floods or
// never closes ends the same way. Negotiation alone starts no quiet period:
// many boards negotiate, then take a while to detect the terminal before
// their screen. Times are milliseconds on any steady clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bbsdir::tools {

struct CaptureLimits {
  std::int64_t quiet_ms = 1000;         // silence after the last bytes that ends it
  std::size_t most_bytes = 256 * 1024;  // bytes read at most (negotiation included)
  std::size_t kept_bytes = 64 * 1024;   // screen bytes kept at most
};

enum class CaptureEnd { kNotYet, kQuiet, kFull, kTimeUp };

class LoginCapture {
 public:
  // `deadline_ms` is when the call's time is up.
  LoginCapture(CaptureLimits limits, std::int64_t deadline_ms)
      : limits_(limits), deadline_ms_(deadline_ms) {}

  // Counts `received` bytes read at `now_ms`, of which `screen` are the
  // screen's (the rest was negotiation); keeps the screen up to its limit.
  void take(std::size_t received, std::string_view screen, std::int64_t now_ms);

  // Whether the reading is over at `now_ms`, and why.
  CaptureEnd end(std::int64_t now_ms) const;

  // When to look again if nothing comes before (the quiet period's end or
  // the deadline).
  std::int64_t next_check_ms() const;

  // How many more bytes may be read.
  std::size_t room() const { return limits_.most_bytes - received_; }

  const std::string& screen() const { return screen_; }
  std::size_t received() const { return received_; }

 private:
  CaptureLimits limits_;
  std::int64_t deadline_ms_;
  std::int64_t last_screen_ms_ = -1;  // when screen bytes last came, -1 before any
  std::size_t received_ = 0;
  std::string screen_;
};

}  // namespace bbsdir::tools
