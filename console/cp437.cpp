/*
 * Converts between CP437 bytes and Unicode. Bytes map forward by direct index into the 256-entry
 * glyph table; code points map back through a table sorted once on first use and searched by
 * binary search, while printable ASCII answers without a search. append_utf8 encodes the code
 * points for output.
 */
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bbsdir {

namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
#include "console/cp437_table.inc"
};

// (code point, byte) pairs for bytes 0x80-0xFF and the glyphs of the control
// range, sorted by code point, for the reverse look-up.
std::array<std::pair<char32_t, std::uint8_t>, 160> make_reverse() {
  // 31 bytes (0x01-0x1F), plus 0x7F, plus 128 bytes (0x80-0xFF) make 160 pairs, so the array is
  // exactly full; byte 0 and printable ASCII are left out.
  std::array<std::pair<char32_t, std::uint8_t>, 160> pairs{};
  std::size_t n = 0;
  for (int byte = 1; byte < 0x20; ++byte)
    pairs[n++] = {kGlyphs[byte], static_cast<std::uint8_t>(byte)};
  pairs[n++] = {kGlyphs[0x7F], 0x7F};
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    pairs[n++] = {kGlyphs[byte], static_cast<std::uint8_t>(byte)};
  // Pairs compare by code point first, which is the order lower_bound needs.
  std::sort(pairs.begin(), pairs.begin() + n);
  return pairs;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  return kGlyphs[byte];
}

void append_utf8(std::string& out, char32_t cp) {
  // The length follows the code point's size: U+00E9 gives two bytes, 0xC0 | 3 = 0xC3 then 0x80 |
  // 0x29 = 0xA9.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string cp437_to_utf8(std::uint8_t byte) {
  std::string out;
  append_utf8(out, kGlyphs[byte]);
  return out;
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
  // Built on the first call that misses the ASCII test, then kept for the rest of the run.
  static const auto reverse = make_reverse();
  // Pairing the code point with byte 0, the smallest second member, makes lower_bound land on the
  // first pair holding that code point.
  const auto found = std::lower_bound(reverse.begin(), reverse.end(),
                                      std::pair<char32_t, std::uint8_t>{code_point, 0});
  if (found != reverse.end() && found->first == code_point) return found->second;
  return std::nullopt;
}

}  // namespace bbsdir
