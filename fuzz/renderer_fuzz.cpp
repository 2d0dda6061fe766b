// The frame renderer on any pair of frames: its bytes, replayed into a test
// terminal, show the new frame with the cursor in its place, never scroll,
// close every synchronized update, and hold nothing but the sequences it
// draws with. Drawing a frame over itself sends nothing.
//
// Each output profile is checked against a terminal of its kind: cp437
// against a BBS client (CP437 bytes, the ANSI-BBS set only), where the last
// cell of the screen stays blank and glyphs show as the profile sends them;
// ascii with glyphs as their nearest ASCII.
//
// Input parts, cut by kPartSeparator: flags (bit 0: the terminal already
// shows the previous frame; bit 1: its colours are unknown before the
// update; bit 2: the terminal has autowrap off; bits 3-4: the profile, utf8,
// cp437, ascii, utf8), then the edits making the
// previous frame from a blank one and the edits making the next frame from
// the previous. An edit part starts with the cursor's column and row; each
// edit is 5 bytes: cell index (2 bytes, little-endian, modulo 2,000), run
// length, glyph, attribute.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "terminal/glyph_fallback.h"
#include "terminal/renderer.h"
#include "testing/terminal_bytes.h"
#include "testing/vt_replay.h"

using namespace bbsdir;

namespace {

void apply_edits(Frame& frame, std::string_view part) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(part[i]); };
  if (part.size() >= 2) {
    frame.cursor_column = byte(0) % kColumns + 1;
    frame.cursor_row = byte(1) % kRows + 1;
  }
  for (std::size_t i = 2; i + 5 <= part.size(); i += 5) {
    const std::size_t start = (byte(i) | byte(i + 1) << 8) % frame.cells.size();
    const std::size_t length = std::max<std::size_t>(1, byte(i + 2));
    for (std::size_t k = start; k < start + length && k < frame.cells.size(); ++k)
      frame.cells[k] = Cell{byte(i + 3), byte(i + 4)};
  }
}

OutputProfile profile_of(unsigned flags) {
  switch ((flags >> 3) & 3) {
    case 1:
      return OutputProfile::kCp437;
    case 2:
      return OutputProfile::kAscii;
    default:
      return OutputProfile::kUtf8;
  }
}

// The frame as a terminal of the profile's kind shows it.
Frame as_shown(Frame frame, OutputProfile profile) {
  for (Cell& cell : frame.cells) {
    if (profile == OutputProfile::kCp437) cell.glyph = cp437_wire_byte(cell.glyph);
    if (profile == OutputProfile::kAscii) cell.glyph = ascii_fallback(cell.glyph);
  }
  if (profile == OutputProfile::kCp437) frame.at(kColumns, kRows).glyph = ' ';
  return frame;
}

void check_bytes(const std::string& bytes, OutputProfile profile) {
  if (profile == OutputProfile::kCp437) {
    if (const auto problem = testing::find_ansi_bbs_violation(bytes)) {
      fuzz::fail("cp437 bytes keep to the ANSI-BBS set", __FILE__, __LINE__, *problem);
    }
    return;
  }
  if (const auto problem = testing::find_unsafe_terminal_bytes(bytes)) {
    fuzz::fail("terminal bytes only draw", __FILE__, __LINE__, *problem);
  }
}

void feed(testing::VtReplay& terminal, const std::string& bytes) {
  try {
    terminal.feed(bytes);
  } catch (const std::exception& error) {
    fuzz::fail("the test terminal knows every sequence", __FILE__, __LINE__, error.what());
  }
  FUZZ_CHECK(!terminal.scrolled(), "the terminal scrolled");
  FUZZ_CHECK(!terminal.in_update(), "a synchronized update left open");
  FUZZ_CHECK(!terminal.touched_outside(), "drawn outside 80 x 25");
}

void check_shows(const testing::VtReplay& terminal, const Frame& frame) {
  const Frame shown = testing::visible_form(terminal.frame());
  const Frame wanted = testing::visible_form(frame);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!(shown.at(column, row) == wanted.at(column, row))) {
        fuzz::fail("the terminal shows the frame", __FILE__, __LINE__,
                   "cell " + std::to_string(column) + "," + std::to_string(row) + ": shows " +
                       std::to_string(shown.at(column, row).glyph) + "/" +
                       std::to_string(shown.at(column, row).attribute) + ", wanted " +
                       std::to_string(wanted.at(column, row).glyph) + "/" +
                       std::to_string(wanted.at(column, row).attribute));
      }
    }
  }
  FUZZ_CHECK(shown.cursor_column == wanted.cursor_column && shown.cursor_row == wanted.cursor_row,
             "cursor at " + std::to_string(shown.cursor_column) + "," +
                 std::to_string(shown.cursor_row) + " instead of " +
                 std::to_string(wanted.cursor_column) + "," + std::to_string(wanted.cursor_row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::split(
      std::string_view(reinterpret_cast<const char*>(data), size), fuzz::kPartSeparator);
  const unsigned flags = parts[0].empty() ? 0 : static_cast<std::uint8_t>(parts[0][0]);
  Frame previous;
  if (parts.size() > 1) apply_edits(previous, parts[1]);
  Frame next = previous;
  if (parts.size() > 2) apply_edits(next, parts[2]);

  const OutputProfile profile = profile_of(flags);
  const bool cp437 = profile == OutputProfile::kCp437;
  testing::VtReplay terminal(
      kColumns, kRows,
      cp437 ? testing::VtReplay::Encoding::kCp437 : testing::VtReplay::Encoding::kUtf8);
  if ((flags & 4) && !cp437) terminal.feed("\x1b[?7l");
  Pen pen;
  if (flags & 1) {
    const std::string full = render_frame(nullptr, previous, pen, profile);
    check_bytes(full, profile);
    feed(terminal, full);
    check_shows(terminal, as_shown(previous, profile));
    if (flags & 2) pen.known = false;
    const std::string update = render_frame(&previous, next, pen, profile);
    check_bytes(update, profile);
    feed(terminal, update);
  } else {
    const std::string full = render_frame(nullptr, next, pen, profile);
    check_bytes(full, profile);
    feed(terminal, full);
  }
  check_shows(terminal, as_shown(next, profile));
  FUZZ_CHECK(render_frame(&next, next, pen, profile).empty(),
             "drawing a frame over itself sends bytes");
  return 0;
}
