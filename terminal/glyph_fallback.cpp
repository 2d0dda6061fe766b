#include "terminal/glyph_fallback.h"

#include <array>
#include <string_view>

#include "console/cp437.h"
#include "terminal/pen.h"

namespace bbsdir {

namespace {

// CP437 control-range glyphs that go out as another byte. The clients of
// the ANSI-BBS family (and the DOS console they copy) act on BEL, BS, HT,
// LF, VT, FF, CR, SO, SI and ESC; VT-style clients also on ENQ (it sends an
// answerback, which would come back as keys), CAN and SUB (they cancel a
// sequence), and DEL; XON and XOFF (DC1, DC3) are eaten by flow control on
// serial and some telnet links. Each of these goes out as the printable
// CP437 glyph that looks most like it.
//
// The others (0x01-0x04, 0x06, 0x10, 0x12, 0x14-0x17, 0x19, 0x1C-0x1F)
// pass raw: ANSI-BBS clients draw them as their glyphs, as the PC did, and
// no terminal acts on them, so the faces, suits and triangles that BBS
// screens are made of arrive as themselves.
struct Substitute {
  std::uint8_t glyph;
  std::uint8_t sent;
};
constexpr std::array<Substitute, 15> kSubstitutes = {{
    {0x05, 0x06},  // ♣ ENQ as ♠, the other black suit
    {0x07, 0xF9},  // • BEL as ∙
    {0x08, 0xDB},  // ◘ BS as █
    {0x09, 'o'},   // ○ HT
    {0x0A, 0xDB},  // ◙ LF as █
    {0x0B, 0xE5},  // ♂ VT as σ, a ring with a stroke at the top right
    {0x0C, '+'},   // ♀ FF
    {0x0D, 'd'},   // ♪ CR
    {0x0E, 'd'},   // ♫ SO
    {0x0F, '*'},   // ☼ SI
    {0x11, '<'},   // ◄ XON
    {0x13, '!'},   // ‼ XOFF
    {0x18, '^'},   // ↑ CAN
    {0x1A, '>'},   // → SUB
    {0x1B, '<'},   // ← ESC
}};
constexpr Substitute kDelete = {0x7F, '^'};  // ⌂ DEL

// The nearest ASCII character of each CP437 glyph, sixteen to a row.
constexpr std::string_view kAscii =
    " oo****.#o#o+dd*"   // 00  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS-|^v><L-^v"   // 10  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70  ⌂
    "CueaaaaceeeiiiAA"   // 80  ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"   // 90  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--//!<>"   // A0  áíóúñÑªº¿⌐¬½¼¡«»
    ".:#|++++++|+++++"   // B0  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++"   // C0  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####"   // D0  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutFOOd8oen"   // E0  αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><||/~o..vn2# ";  // F0  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ and the no-break space
static_assert(kAscii.size() == 256);

}  // namespace

std::uint8_t cp437_wire_byte(std::uint8_t glyph) {
  if (glyph == kDelete.glyph) return kDelete.sent;
  for (const Substitute& s : kSubstitutes) {
    if (s.glyph == glyph) return s.sent;
  }
  return glyph;
}

bool cp437_sends_raw_control(std::uint8_t glyph) {
  return glyph != 0 && glyph < 0x20 && cp437_wire_byte(glyph) == glyph;
}

char ascii_fallback(std::uint8_t glyph) {
  return kAscii[glyph];
}

void append_glyph(std::string& out, std::uint8_t glyph, OutputProfile profile) {
  if (is_blank_glyph(glyph)) {
    out.push_back(' ');
    return;
  }
  switch (profile) {
    case OutputProfile::kCp437:
      out.push_back(static_cast<char>(cp437_wire_byte(glyph)));
      return;
    case OutputProfile::kAscii:
      out.push_back(ascii_fallback(glyph));
      return;
    case OutputProfile::kUtf8:
      append_utf8(out, cp437_to_unicode(glyph));
      return;
  }
}

}  // namespace bbsdir
