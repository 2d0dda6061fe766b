// What the escape sequences terminals send for keys mean on a PC keyboard:
// cursor and editing keys and function keys in their CSI, SS3, linux-console
// and rxvt forms, with xterm modifiers, the forms BBS terminal programs send
// (ESC [ K End, ESC [ V PgUp, ESC [ U PgDn, ESC [ @ Insert) and the SCO
// console's (ESC [ I PgUp, ESC [ G PgDn, ESC [ F End), and Alt + key as Esc
// then the key. None of these collides with an xterm key: xterm sends
// ESC [ I only as a focus report, which is never turned on; the linux
// console's keypad 5 (ESC [ G) reads as PgDn, as on an SCO console.
// Sequences that are not keys (mouse and focus reports, paste brackets) are
// recognised so they can be dropped whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bbsdir {

struct SequenceMeaning {
  bool complete = false;           // false: more bytes are needed to tell
  std::size_t length = 0;          // bytes used, when complete
  std::vector<std::uint8_t> keys;  // PC keyboard bytes; empty for a sequence that is no key
  // The sequence ran on too long to keep; the rest of it, up to its final
  // byte, is to be dropped as it comes.
  bool overlong = false;
};

// The meaning of the bytes at the start of `bytes`, which begin with ESC.
SequenceMeaning parse_escape_sequence(std::string_view bytes);

// PC bytes for Alt + `byte` (a 0 and the scan code), or Esc and the byte
// itself where the PC keyboard has no Alt form.
std::vector<std::uint8_t> alt_key(std::uint8_t byte);

}  // namespace bbsdir
