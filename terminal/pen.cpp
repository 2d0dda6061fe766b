/*
 * Builds the SGR sequences that move the tracked pen to a cell's attribute, comparing only the
 * bits that show for that cell. change_pen either writes a reset plus the full colours, when the
 * pen is unknown or an ANSI-BBS client must drop bold or blink, or names only the changed
 * parameters. Either way it then records the pen the terminal is left with.
 */
#include "terminal/pen.h"

#include "console/attribute.h"

namespace bbsdir {

namespace {

// The attribute bits that decide how `cell` looks.
std::uint8_t visible_bits(const Cell& cell) {
  // A blank shows only its background, so only those bits need to match for it.
  return is_blank_glyph(cell.glyph) ? kBackgroundBits : 0xFF;
}

void append_parameter(std::string& out, int value) {
  // Parameters after the opening '[' are separated by semicolons.
  if (out.back() != '[') out.push_back(';');
  out += std::to_string(value);
}

int foreground_code(std::uint8_t attribute) {
  const int colour = attribute & kForegroundBits;
  // A foreground of 12 takes the 90s with ansi_colour(4); one of 3 takes the 30s with
  // ansi_colour(3).
  return (colour < 8 ? 30 : 90) + ansi_colour(colour & 7);
}

int background_code(std::uint8_t attribute) {
  return 40 + ansi_colour((attribute >> 4) & 7);
}

}  // namespace

bool pen_draws(const Pen& pen, const Cell& cell) {
  const std::uint8_t bits = visible_bits(cell);
  return pen.known && (pen.attribute & bits) == (cell.attribute & bits);
}

void change_pen(std::string& out, Pen& pen, const Cell& cell, OutputProfile profile) {
  if (pen_draws(pen, cell)) return;
  const bool bright_by_bold = uses_ansi_bbs_sequences(profile);
  const std::uint8_t want = cell.attribute;
  const std::uint8_t bits = visible_bits(cell);
  const bool turns_bold_or_blink_off =
      bright_by_bold && pen.known && (pen.attribute & ~want & bits & (kBrightBit | kBlinkBit)) != 0;
  out += "\x1b[";
  if (!pen.known || turns_bold_or_blink_off) {
    // Start from a reset so nothing set before (bold, underline) survives.
    out.push_back('0');
    if (bright_by_bold && (want & kBrightBit)) append_parameter(out, 1);
    append_parameter(out, bright_by_bold ? 30 + ansi_colour(want & 7) : foreground_code(want));
    append_parameter(out, background_code(want));
    if (want & kBlinkBit) append_parameter(out, 5);
    out.push_back('m');
    pen = {true, want};
    return;
  }
  const std::uint8_t changed = (pen.attribute ^ want) & bits;
  if (bright_by_bold) {
    if (changed & kBrightBit) append_parameter(out, 1);  // only ever turned on here
    if (changed & 7) append_parameter(out, 30 + ansi_colour(want & 7));
  } else if (changed & kForegroundBits) {
    append_parameter(out, foreground_code(want));
  }
  if (changed & kBackgroundBits) append_parameter(out, background_code(want));
  if (changed & kBlinkBit) append_parameter(out, (want & kBlinkBit) ? 5 : 25);
  out.push_back('m');
  // Bits the cell does not show keep their old value, so the pen still records the colour that a
  // blank left untouched.
  pen.attribute = static_cast<std::uint8_t>((pen.attribute & ~bits) | (want & bits));
}

}  // namespace bbsdir
