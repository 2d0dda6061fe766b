#include "terminal/terminal_keys.h"

#include <array>
#include <optional>
#include <string>

namespace bbsdir {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// A sequence this long without its final byte is garbage, not a key.
constexpr std::size_t kLongestSequence = 32;

enum class Key {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCount
};

// Scan codes of each key alone and with Shift, Ctrl and Alt.
struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, static_cast<int>(Key::kCount)> kScanCodes = {{
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},                                                      // F11
    {0x86, 0x88, 0x8A, 0x8C},                                                      // F12
}};

// xterm's modifier parameter is 1 + the sum of these.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

// A PC reports one modifier per key; Alt wins over Ctrl, Ctrl over Shift.
std::vector<std::uint8_t> extended(Key key, int modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<int>(key)];
  std::uint8_t code = codes.plain;
  if (modifiers & (kAlt | kMeta)) {
    code = codes.alt;
  } else if (modifiers & kCtrl) {
    code = codes.ctrl;
  } else if (modifiers & kShift) {
    code = codes.shift;
  }
  return {0, code};
}

// The key of `ESC [ n ~` (also the rxvt forms ending in ^, $ or @).
std::optional<Key> tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return Key::kHome;
    case 2:
      return Key::kInsert;
    case 3:
      return Key::kDelete;
    case 4:
    case 8:
      return Key::kEnd;
    case 5:
      return Key::kPageUp;
    case 6:
      return Key::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Key>(static_cast<int>(Key::kF1) + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Key>(static_cast<int>(Key::kF6) + n - 17);
    case 23:
      return Key::kF11;
    case 24:
      return Key::kF12;
    default:
      return std::nullopt;
  }
}

// The key of a final letter shared by CSI and SS3 forms.
std::optional<Key> letter_key(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return Key::kUp;
    case 'B':
      return Key::kDown;
    case 'C':
      return Key::kRight;
    case 'D':
      return Key::kLeft;
    case 'H':
      return Key::kHome;
    case 'F':
      return Key::kEnd;
    case 'P':
      return Key::kF1;
    case 'Q':
      return Key::kF2;
    case 'R':
      return Key::kF3;
    case 'S':
      return Key::kF4;
    default:
      return std::nullopt;
  }
}

// Final letters of CSI keys that only BBS terminal programs and the SCO
// console send (besides H and F, which xterm shares).
std::optional<Key> bbs_letter_key(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'K':
      return Key::kEnd;
    case 'V':
    case 'I':
      return Key::kPageUp;
    case 'U':
    case 'G':
      return Key::kPageDown;
    default:
      return std::nullopt;
  }
}

// rxvt sends lower-case a-d for modified arrows: Shift after CSI, Ctrl after SS3.
std::optional<Key> rxvt_arrow(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'a':
      return Key::kUp;
    case 'b':
      return Key::kDown;
    case 'c':
      return Key::kRight;
    case 'd':
      return Key::kLeft;
    default:
      return std::nullopt;
  }
}

struct Parameters {
  int first = 0;      // 0 when absent
  int modifiers = 0;  // bits kShift, kAlt, kCtrl, kMeta
};

Parameters read_parameters(std::string_view text) {
  Parameters p;
  const std::size_t semicolon = text.find(';');
  const auto number = [](std::string_view digits) {
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9' || value > 9999) return 0;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  p.first = number(text.substr(0, semicolon));
  if (semicolon != std::string_view::npos) {
    const int m = number(text.substr(semicolon + 1));
    if (m > 1) p.modifiers = m - 1;
  }
  return p;
}

std::vector<std::uint8_t> csi_keys(std::string_view parameters, std::uint8_t final_byte) {
  if (!parameters.empty() &&
      std::string_view("<=>?").find(parameters[0]) != std::string_view::npos) {
    return {};  // mouse reports and replies to queries
  }
  const Parameters p = read_parameters(parameters);
  if (final_byte == 'Z') return {0, 0x0F};  // Shift-Tab
  // Letter keys carry 1 or nothing first; other numbers are replies such as
  // a cursor position report (ESC [ row ; column R), not F3.
  if (auto key = letter_key(final_byte)) {
    if (p.first > 1) return {};
    return extended(*key, p.modifiers);
  }
  if (auto key = bbs_letter_key(final_byte)) {
    if (p.first > 1) return {};
    return extended(*key, p.modifiers);
  }
  if (final_byte == '@' && parameters.empty()) return extended(Key::kInsert, 0);
  if (auto key = rxvt_arrow(final_byte)) return extended(*key, 0);
  int modifiers = p.modifiers;
  switch (final_byte) {
    case '~':
      break;
    case '^':
      modifiers |= kCtrl;
      break;
    case '$':
      modifiers |= kShift;
      break;
    case '@':
      modifiers |= kCtrl | kShift;
      break;
    default:
      return {};  // focus reports, keypad 5 and the like
  }
  if (auto key = tilde_key(p.first)) return extended(*key, modifiers);
  return {};  // paste brackets (200, 201) and unknown numbers
}

SequenceMeaning incomplete() {
  return {};
}
SequenceMeaning complete(std::size_t length, std::vector<std::uint8_t> keys = {}) {
  return {true, length, std::move(keys)};
}

bool is_control(std::uint8_t b) {
  return b < 0x20 || b >= 0x7F;
}

SequenceMeaning parse_csi(std::string_view s) {
  if (s.size() < 3) return incomplete();
  const auto third = static_cast<std::uint8_t>(s[2]);
  if (third == '[') {  // linux console F1-F5: ESC [ [ A..E
    if (s.size() < 4) return incomplete();
    const auto letter = static_cast<std::uint8_t>(s[3]);
    if (letter >= 'A' && letter <= 'E') {
      return complete(4, extended(static_cast<Key>(static_cast<int>(Key::kF1) + letter - 'A'), 0));
    }
    return is_control(letter) ? complete(3) : complete(4);
  }
  if (third == 'M') return s.size() < 6 ? incomplete() : complete(6);  // X10 mouse: 3 raw bytes
  if (is_control(third)) return complete(2, alt_key('['));
  const bool has_private_marker = third >= 0x3C && third <= 0x3F;
  for (std::size_t i = 2; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (is_control(b)) return complete(i);  // broken off: drop what came so far
    const bool rxvt_shift = b == '$' && !has_private_marker;
    if ((b >= 0x40 && b <= 0x7E) || rxvt_shift) {
      return complete(i + 1, csi_keys(s.substr(2, i - 2), b));
    }
    if (i >= kLongestSequence) return {true, i + 1, {}, true};
  }
  return incomplete();
}

std::vector<std::uint8_t> ss3_keys(std::uint8_t final_byte, int modifiers) {
  if (auto key = letter_key(final_byte)) return extended(*key, modifiers);
  if (auto key = rxvt_arrow(final_byte)) return extended(*key, kCtrl);
  if (final_byte == 'M') return {13};  // keypad Enter
  // Keypad in application mode: j-y are * + , - . / and the digits.
  if (final_byte >= 'j' && final_byte <= 'y') {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    return {static_cast<std::uint8_t>(kKeypad[final_byte - 'j'])};
  }
  if (final_byte == 'X') return {'='};
  return {};
}

SequenceMeaning parse_ss3(std::string_view s) {
  // Some terminals put a modifier digit between SS3 and the final letter.
  for (std::size_t i = 2; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b >= '0' && b <= '9' && i < kLongestSequence) continue;
    if (is_control(b)) return i == 2 ? complete(2, alt_key('O')) : complete(i);
    const Parameters p = read_parameters(std::string("1;") + std::string(s.substr(2, i - 2)));
    return complete(i + 1, ss3_keys(b, p.modifiers));
  }
  return incomplete();
}

}  // namespace

std::vector<std::uint8_t> alt_key(std::uint8_t byte) {
  static constexpr std::array<std::uint8_t, 26> kLetters = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (byte >= 'a' && byte <= 'z') return {0, kLetters[byte - 'a']};
  if (byte >= 'A' && byte <= 'Z') return {0, kLetters[byte - 'A']};
  if (byte >= '1' && byte <= '9') return {0, static_cast<std::uint8_t>(0x78 + byte - '1')};
  if (byte == '0') return {0, 0x81};
  if (byte == '-') return {0, 0x82};
  if (byte == '=') return {0, 0x83};
  return {kEsc, byte};
}

SequenceMeaning parse_escape_sequence(std::string_view s) {
  if (s.size() < 2) return incomplete();
  const auto second = static_cast<std::uint8_t>(s[1]);
  if (second == '[') return parse_csi(s);
  if (second == 'O') return parse_ss3(s);
  // Esc before a control byte, another Esc or a non-ASCII byte is a key of
  // its own; the next byte starts afresh.
  if (is_control(second)) return complete(1, {kEsc});
  return complete(2, alt_key(second));
}

}  // namespace bbsdir
