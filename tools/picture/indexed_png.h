// Palette pictures in memory and as PNG bytes (libpng). The screen pictures
// are composed from cells libansilove has drawn (cell_drawings.h); reading
// its PNG back and writing the composed picture the way libgd writes one
// (the same palette, bit depth, filter, compression and pHYs chunk) keeps
// each picture byte for byte what libansilove would have made of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::tools {

struct IndexedImage {
  int width = 0;
  int height = 0;
  // Palette indices, rows top down. Read pictures hold one byte a pixel;
  // pictures to write hold them packed at bit_depth_for(palette.size()) bits,
  // leftmost pixel in the high bits, each row starting on a byte.
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<std::uint8_t, 3>> palette;
  // The pHYs chunk's pixels per unit (x, y) and unit, when the PNG has one.
  std::optional<std::array<std::uint32_t, 3>> resolution;
};

// The bits a pixel of a palette of `colours` takes, as libgd writes it.
int bit_depth_for(std::size_t colours);

// Empty when `png` is not a palette PNG libpng can read.
std::optional<IndexedImage> read_indexed_png(std::string_view png);

// zlib's default compression level, the one libgd writes with.
constexpr int kLibgdCompression = -1;

// The PNG of `image`, its pixels packed: colour type palette, no row filter,
// deflated at `zlib_level` (0-9, or kLibgdCompression). Empty if libpng fails.
std::optional<std::string> write_indexed_png(const IndexedImage& image, int zlib_level);

}  // namespace bbsdir::tools
