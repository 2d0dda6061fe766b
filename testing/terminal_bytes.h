// What the renderer may send to a terminal, checked byte by byte: printable
// ASCII, UTF-8 glyphs, CR, LF, BS, reverse index (ESC M) and the control
// sequences it draws with (cursor motions, erases, colours, synchronized
// output, cursor visibility). Anything else - another C0 byte, a C1 control
// raw or UTF-8 encoded, OSC, DCS, APC, a charset shift, a query or a screen
// switch - could act on the real terminal and is reported.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/utf8.h"

namespace bbsdir::testing {

// The private modes the renderer sets and resets.
inline constexpr std::array<std::string_view, 2> kRendererModes = {"?2026", "?25"};
// Those and the ones the terminal guard uses to take and give back the terminal.
inline constexpr std::array<std::string_view, 4> kProgramModes = {"?2026", "?25", "?7", "?1049"};

// A description of the first byte that should not be there, or nothing.
// `modes` are the private modes that may be set or reset. With
// `bell_may_ring` (the whole program's output), a bell byte may come between
// frames, never inside a synchronized update.
inline std::optional<std::string> find_unsafe_terminal_bytes(
    std::string_view bytes, std::span<const std::string_view> modes = kRendererModes,
    bool bell_may_ring = false) {
  bool in_update = false;
  auto at = [&](std::size_t i, std::string_view what) {
    return "offset " + std::to_string(i) + ": " + std::string(what);
  };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == 0x1B) {
      if (i + 1 >= bytes.size()) return at(i, "escape at the end");
      const auto kind = static_cast<std::uint8_t>(bytes[i + 1]);
      if (kind == 'M') {
        i += 2;
        continue;
      }
      if (kind != '[') return at(i, "escape sequence other than CSI: ESC " + std::to_string(kind));
      std::size_t j = i + 2;
      std::string parameters;
      while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F)
        parameters.push_back(bytes[j++]);
      if (j >= bytes.size()) return at(i, "unfinished control sequence");
      const char final_byte = bytes[j];
      const std::string_view plain_finals = "ABCDEFGHJKXdfm";
      const bool plain = plain_finals.find(final_byte) != std::string_view::npos &&
                         parameters.find_first_not_of("0123456789;") == std::string::npos;
      const bool mode = (final_byte == 'h' || final_byte == 'l') &&
                        std::find(modes.begin(), modes.end(), parameters) != modes.end();
      if (!plain && !mode) {
        return at(i, "control sequence not drawn with: CSI " + parameters + final_byte);
      }
      if (mode && parameters == "?2026") in_update = final_byte == 'h';
      i = j + 1;
      continue;
    }
    if (b == '\r' || b == '\n' || b == '\b') {
      ++i;
      continue;
    }
    if (b == 0x07 && bell_may_ring) {
      if (in_update) return at(i, "bell inside an update");
      ++i;
      continue;
    }
    if (b < 0x20 || b == 0x7F) return at(i, "control byte " + std::to_string(b));
    if (b < 0x80) {
      ++i;
      continue;
    }
    // UTF-8: the shortest form of a scalar value, never a C1 control.
    const Utf8Decode decoded = decode_utf8(bytes.substr(i));
    if (decoded.status == Utf8Decode::Status::kIncomplete)
      return at(i, "UTF-8 character cut short");
    if (decoded.status == Utf8Decode::Status::kInvalid)
      return at(i, "byte " + std::to_string(b) + " that starts no UTF-8 character");
    if (decoded.code_point >= 0x80 && decoded.code_point <= 0x9F)
      return at(i, "C1 control in UTF-8");
    const std::size_t length = decoded.length;
    i += length;
  }
  return std::nullopt;
}

// What the cp437 profile may send, checked byte by byte: only the sequences
// of the ANSI-BBS set (cursor placement and moves, 2J, K, SGR 0 1 5 7 30-37
// 40-47) and no control byte that a BBS client acts on (CP437 glyph bytes,
// raw control-range glyphs among them, are its text). A description of the
// first byte that breaks this, or nothing.
inline std::optional<std::string> find_ansi_bbs_violation(std::string_view bytes) {
  const auto at = [](std::size_t i, const std::string& what) {
    return "offset " + std::to_string(i) + ": " + what;
  };
  const std::string_view acted_on =
      std::string_view("\x00\x05\x09\x0b\x0c\x0e\x0f\x11\x13\x18\x1a\x7f", 12);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (acted_on.find(b) != std::string_view::npos) {
      return at(i, "control byte " + std::to_string(static_cast<int>(b)));
    }
    if (b != '\x1b') continue;
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return at(i, "escape other than CSI");
    std::size_t j = i + 2;
    std::string parameters;
    while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'))
      parameters.push_back(bytes[j++]);
    if (j >= bytes.size()) return at(i, "unfinished sequence");
    const char final_byte = bytes[j];
    const std::string sequence = "CSI " + parameters + final_byte;
    if (std::string_view("HABCDJKm").find(final_byte) == std::string_view::npos) {
      return at(i, sequence);  // private modes stop at '?', ECH, CHA and the rest here
    }
    if (final_byte == 'J' && parameters != "2") return at(i, sequence);
    if (final_byte == 'K' && !parameters.empty() && parameters != "0") return at(i, sequence);
    if (final_byte == 'm') {
      std::size_t start = 0;
      while (start <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        int p = 0;
        for (std::size_t k = start; k < end; ++k)
          p = std::min(p * 10 + (parameters[k] - '0'), 1000);
        const bool allowed =
            p == 0 || p == 1 || p == 5 || p == 7 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47);
        if (!allowed) return at(i, sequence);
        start = end + 1;
      }
    }
    i = j;
  }
  return std::nullopt;
}

}  // namespace bbsdir::testing
