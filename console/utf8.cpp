#include "console/utf8.h"

#include <algorithm>
#include <cstdint>

namespace bbsdir {

namespace {

// The length a lead byte announces, or 0 for a byte that cannot lead (a
// continuation byte, or a lead that only overlong or out-of-range forms use).
std::size_t sequence_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The allowed range of the byte after `lead`: it rules out overlong forms,
// surrogates and code points past U+10FFFF.
bool second_byte_fits(std::uint8_t lead, std::uint8_t second) {
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  return second >= low && second <= high;
}

}  // namespace

Utf8Decode decode_utf8(std::string_view bytes) {
  using Status = Utf8Decode::Status;
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::size_t length = sequence_length(lead);
  if (length == 0) return {Status::kInvalid, 0, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Status::kIncomplete, 0, i};
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    const bool fits = i == 1 ? second_byte_fits(lead, next) : (next & 0xC0) == 0x80;
    if (!fits) return {Status::kInvalid, 0, i};
  }
  char32_t code_point = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i)
    code_point = (code_point << 6) | (static_cast<std::uint8_t>(bytes[i]) & 0x3F);
  return {Status::kCharacter, code_point, length};
}

char32_t next_non_ascii_code_point(std::string_view text, std::size_t& at) {
  const Utf8Decode decoded = decode_utf8(text.substr(at));
  if (decoded.status != Utf8Decode::Status::kCharacter) {
    ++at;
    return kReplacementCharacter;
  }
  at += decoded.length;
  return decoded.code_point;
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count)
    next_code_point(text, at);
  return count;
}

bool is_valid_utf8(std::string_view bytes) {
  const auto is_ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  for (std::size_t at = 0; at < bytes.size();) {
    // ASCII a run at a time: most text is nothing else.
    at = static_cast<std::size_t>(
        std::find_if_not(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), is_ascii) -
        bytes.begin());
    if (at == bytes.size()) break;
    const Utf8Decode decoded = decode_utf8(bytes.substr(at));
    if (decoded.status != Utf8Decode::Status::kCharacter) return false;
    at += decoded.length;
  }
  return true;
}

}  // namespace bbsdir
