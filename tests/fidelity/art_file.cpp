/*
 * Reduces an art file to what the console shows, splits that into screen lines and joins them
 * back. art_body first peels a trailing SAUCE record, then the comment block before it, and only
 * then cuts at the first end-of-file byte.
 */
#include "fidelity/art_file.h"

#include <cstddef>
#include <cstdint>

namespace bbsdir::fidelity {

namespace {
constexpr std::size_t kSauceSize = 128;
constexpr std::size_t kSauceCommentCount = 104;  // offset of the comment line count
constexpr std::size_t kCommentLineSize = 64;
constexpr std::string_view kSauceId = "SAUCE";
constexpr std::string_view kCommentId = "COMNT";
constexpr char kEndOfFile = 0x1A;
}  // namespace

std::string_view art_body(std::string_view file) {
  if (file.size() >= kSauceSize &&
      file.substr(file.size() - kSauceSize, kSauceId.size()) == kSauceId) {
    std::size_t end = file.size() - kSauceSize;
    const auto comments = static_cast<std::uint8_t>(file[end + kSauceCommentCount]);
    // With 2 comment lines the block is 5 + 64 * 2 = 133 bytes. It is dropped only when it fits
    // before the record and starts with COMNT, so a count without a block keeps the text.
    const std::size_t block = kCommentId.size() + kCommentLineSize * comments;
    if (comments > 0 && end >= block && file.substr(end - block, kCommentId.size()) == kCommentId)
      end -= block;
    file = file.substr(0, end);
  }
  return file.substr(0, file.find(kEndOfFile));
}

std::vector<std::string> screen_lines(std::string_view body) {
  std::vector<std::string> lines;
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    lines.emplace_back(body.substr(0, end));
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  return lines;
}

std::string shown_bytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes.push_back('\n');
  }
  return bytes;
}

}  // namespace bbsdir::fidelity
