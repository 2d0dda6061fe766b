// The .BIN dump of the screen: raw PC text memory, row by row.
#include "console/bin_dump.h"

#include <gtest/gtest.h>

#include "console/pc_console.h"
#include "headless/headless_frontend.h"

namespace bbsdir {
namespace {

std::uint8_t byte_at(const std::string& bin, std::size_t index) {
  return static_cast<std::uint8_t>(bin[index]);
}

// Cells left unset must dump as a space with attribute 0x07, which the cases at (2,1) and (40,13)
// check.
TEST(BinDump, GlyphThenAttributeRowByRow) {
  Frame frame;
  frame.at(1, 1) = Cell{0xDB, 0x1E};
  frame.at(80, 1) = Cell{0x00, 0x00};
  frame.at(1, 2) = Cell{0x01, 0xCF};
  frame.at(80, 25) = Cell{0xFF, 0x80};
  const std::string bin = to_bin(frame);
  ASSERT_EQ(bin.size(), kBinBytes);
  EXPECT_EQ(bin.size(), 4000u);
  struct Case {
    int column, row;
    std::uint8_t glyph, attribute;
  } cases[] = {
      {1, 1, 0xDB, 0x1E}, {2, 1, ' ', 0x07},   {80, 1, 0x00, 0x00},
      {1, 2, 0x01, 0xCF}, {40, 13, ' ', 0x07}, {80, 25, 0xFF, 0x80},
  };
  for (const Case& c : cases) {
    // Each cell is two bytes, glyph then attribute, rows in order. Column 80 of row 25 gives 2 *
    // (24 * 80 + 79) = 3998, the last pair of the 4000 bytes.
    const std::size_t at = 2 * static_cast<std::size_t>((c.row - 1) * kColumns + (c.column - 1));
    EXPECT_EQ(byte_at(bin, at), c.glyph) << c.column << "," << c.row;
    EXPECT_EQ(byte_at(bin, at + 1), c.attribute) << c.column << "," << c.row;
  }
}

TEST(BinDump, DumpsWhatTheConsoleShows) {
  HeadlessFrontend frontend{{}};
  PcConsole console(frontend);
  // This moves to row 3, column 79 and sets bright, blink, yellow on blue. That gives 0x9E: blink
  // bit 0x80, blue background 0x10, bright yellow 0x0E.
  console.write_output("\x1b[3;79H\x1b[1;5;33;44mAB");
  const std::string bin = to_bin(console.screen().frame());
  // Row 3, column 79 is 2 * 80 + 78 cells in when counted from zero, and twice that in bytes.
  const std::size_t a = 2 * (2 * kColumns + 78);
  EXPECT_EQ(bin.substr(a, 4),
            "A\x9E"
            "B\x9E");
  // The cell past B stays a blank space with attribute 0x07.
  EXPECT_EQ(bin.substr(a + 4, 2), " \x07");
}

}  // namespace
}  // namespace bbsdir
