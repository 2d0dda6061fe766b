/*
 * Scans bytes for the first line beginning "SSH-". Every byte counts against the preamble limit
 * across calls; a line past 255 bytes is kept cut short, and a trailing CR is dropped. Bytes after
 * the line is found are ignored.
 */
#include "tools/probe/ssh_identification.h"

namespace bbsdir::tools {

namespace {

constexpr std::size_t kLongestLine = 255;

std::string without_cr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

bool SshIdentification::take(std::string_view bytes) {
  for (const char c : bytes) {
    if (line_ || seen_ >= kMostSshPreambleBytes) break;
    ++seen_;
    if (c == '\n') {
      std::string line = without_cr(std::move(current_));
      current_.clear();
      if (line.starts_with("SSH-")) line_ = std::move(line);
    } else if (current_.size() < kLongestLine) {
      current_ += c;
    }
  }
  return line_.has_value();
}

}  // namespace bbsdir::tools
