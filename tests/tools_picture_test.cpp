// Screen pictures composed from cells libansilove drew once each must be
// libansilove's own drawing of the screen: byte for byte at libgd's
// compression, the same palette and pixels at any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tools/picture/ansilove_drawing.h"
#include "tools/picture/cell_drawings.h"
#include "tools/picture/indexed_png.h"

namespace bbsdir::tools {
namespace {

constexpr std::size_t kCellsPerScreen = 80 * 25;

// Every (character, attribute) pair once, shuffled, cut into whole screens;
// the last screen is filled up with the first pairs again.
std::vector<std::string> screens_of_every_cell() {
  std::vector<std::uint16_t> cells(1 << 16);
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<std::uint16_t>(i);
  std::shuffle(cells.begin(), cells.end(), std::mt19937(20261213));
  std::vector<std::string> screens;
  for (std::size_t first = 0; first < cells.size(); first += kCellsPerScreen) {
    std::string dump;
    for (std::size_t i = first; i < first + kCellsPerScreen; ++i) {
      const std::uint16_t cell = cells[i % cells.size()];
      dump += static_cast<char>(cell >> 8);
      dump += static_cast<char>(cell & 0xff);
    }
    screens.push_back(dump);
  }
  return screens;
}

std::string libansiloves_drawing(const std::string& dump) {
  std::string error;
  const auto png = draw_bin(dump, error);
  EXPECT_TRUE(png) << error;
  return png.value_or("");
}

TEST(CellDrawings, EveryCellComposesLibansilovesOwnPicture) {
  const std::vector<std::string> screens = screens_of_every_cell();
  std::vector<std::string_view> all(screens.begin(), screens.end());
  CellDrawings cells;
  std::string error;
  // In two rounds: the second draws only the cells the first did not.
  ASSERT_TRUE(cells.add({all.begin(), all.begin() + all.size() / 2}, error)) << error;
  ASSERT_TRUE(cells.add(all, error)) << error;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::string reference = libansiloves_drawing(screens[i]);
    EXPECT_EQ(cells.picture(screens[i], kLibgdCompression), reference) << "screen " << i;
    const auto faster = cells.picture(screens[i], 1);
    ASSERT_TRUE(faster);
    const auto ours = read_indexed_png(*faster);
    const auto theirs = read_indexed_png(reference);
    ASSERT_TRUE(ours && theirs) << "screen " << i;
    EXPECT_EQ(ours->palette, theirs->palette) << "screen " << i;
    EXPECT_EQ(ours->pixels, theirs->pixels) << "screen " << i;
  }
}

}  // namespace
}  // namespace bbsdir::tools
