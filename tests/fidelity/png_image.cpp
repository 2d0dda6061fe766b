/*
 * Reads a PNG through libpng's simplified API and converts whatever colour type is stored into
 * 8-bit RGB rows, so pictures compare byte for byte.
 */
#include "fidelity/png_image.h"

#include <png.h>

namespace bbsdir::fidelity {

std::optional<RgbImage> read_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set after begin_read, so finish_read converts every stored format to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  RgbImage rgb;
  rgb.width = static_cast<int>(image.width);
  rgb.height = static_cast<int>(image.height);
  rgb.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return rgb;
}

}  // namespace bbsdir::fidelity
