// PNG pictures read as 8-bit RGB, whatever their stored colour type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace bbsdir::fidelity {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top down, three bytes a pixel

  const std::uint8_t* pixel(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  }
};

// Empty when the file cannot be read as a PNG.
std::optional<RgbImage> read_png(const std::filesystem::path& path);

}  // namespace bbsdir::fidelity
