#include "tools/probe/login_capture.h"

#include <algorithm>

namespace bbsdir::tools {

void LoginCapture::take(std::size_t received, std::string_view screen, std::int64_t now_ms) {
  received_ = std::min(limits_.most_bytes, received_ + received);
  if (!screen.empty()) last_screen_ms_ = now_ms;
  const std::size_t room = limits_.kept_bytes - std::min(limits_.kept_bytes, screen_.size());
  screen_.append(screen.substr(0, room));
}

CaptureEnd LoginCapture::end(std::int64_t now_ms) const {
  if (received_ >= limits_.most_bytes) return CaptureEnd::kFull;
  if (now_ms >= deadline_ms_) return CaptureEnd::kTimeUp;
  // Before the screen begins only the deadline counts: a board may think a
  // while before it greets.
  if (last_screen_ms_ >= 0 && now_ms - last_screen_ms_ >= limits_.quiet_ms)
    return CaptureEnd::kQuiet;
  return CaptureEnd::kNotYet;
}

std::int64_t LoginCapture::next_check_ms() const {
  if (last_screen_ms_ < 0) return deadline_ms_;
  return std::min(deadline_ms_, last_screen_ms_ + limits_.quiet_ms);
}

}  // namespace bbsdir::tools
