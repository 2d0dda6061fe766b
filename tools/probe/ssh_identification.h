// The first thing an SSH server sends: its identification line,
// "SSH-protoversion-softwareversion comments" ended by CR LF, which may
// follow other lines of text. The probe reads only that and never starts
// the key exchange, so no authentication is ever tried.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bbsdir::tools {

// Bytes read at most while looking for the line: the longest line is 255
// bytes, and the lines before it are few.
inline constexpr std::size_t kMostSshPreambleBytes = 8 * 1024;

class SshIdentification {
 public:
  // Takes bytes as they come. True once the line is found.
  bool take(std::string_view bytes);

  // The line without its CR LF, once found (at most 255 bytes).
  const std::optional<std::string>& line() const { return line_; }

  // Whether the server sent more than an identification may take before it.
  bool gave_up() const { return !line_ && seen_ >= kMostSshPreambleBytes; }

 private:
  std::string current_;  // the line being read (bounded)
  std::size_t seen_ = 0;
  std::optional<std::string> line_;
};

}  // namespace bbsdir::tools
