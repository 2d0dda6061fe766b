/*
 * Reads palette PNGs from memory and writes them back into a string, using libpng's custom I/O
 * hooks. read_indexed_png and write_indexed_png create the libpng structures and hand the work to
 * read_png or write_png, which set the longjmp point; the structures are destroyed however that
 * ends. Reading unpacks every pixel to one byte. Writing takes rows already packed at
 * bit_depth_for's depth and the palette converted to png_color, and copies the pHYs resolution
 * through when the image has one.
 */
#include "tools/picture/indexed_png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace bbsdir::tools {

namespace {

// libpng reports errors by longjmp: the functions that set the jump point
// hold no object with a destructor, and everything they fill lives outside.

struct ReadCursor {
  // The whole PNG; `at` is how many of its bytes libpng has taken so far.
  std::string_view bytes;
  std::size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  // Comparing the bytes left against the request keeps `at + length` from wrapping; a short input
  // ends the read through png_error's longjmp, and read_png returns false.
  if (cursor->bytes.size() - cursor->at < length) png_error(png, "truncated");
  std::memcpy(out, cursor->bytes.data() + cursor->at, length);
  cursor->at += length;
}

void write_to_memory(png_structp png, png_bytep in, png_size_t length) {
  // Each chunk libpng emits is appended to the std::string that write_png registered as the I/O
  // pointer.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(in), length);
}

// The output goes to memory, so there is nothing to flush.
void flush_nothing(png_structp) {}

// Reads the header, palette and resolution; the pixels go to `rows`, which the
// caller sizes once the header is known through `size_rows`.
bool read_png(png_structp png, png_infop info, IndexedImage& image, std::vector<png_bytep>& rows) {
  // Any libpng error below jumps back here with a nonzero value, so the read fails; a partly
  // filled image is then discarded by read_indexed_png.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  // Only palette images are accepted; a truecolour or grey PNG gives no IndexedImage.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) != PNG_INFO_PLTE) return false;
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  // Without a pHYs chunk the resolution stays empty, and write_png then writes none.
  if (png_get_pHYs(png, info, &x, &y, &unit) == PNG_INFO_pHYs)
    image.resolution = {x, y, static_cast<std::uint32_t>(unit)};
  image.palette.resize(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i)
    image.palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_set_packing(png);  // one byte a pixel whatever the bit depth
  // Applies the packing transform so that the rows libpng delivers match the one-byte-a-pixel
  // buffer sized below.
  png_read_update_info(png, info);
  // One byte a pixel: a 640 x 400 picture takes 256000 bytes, and row r starts at r*640.
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  rows.resize(static_cast<std::size_t>(image.height));
  for (int row = 0; row < image.height; ++row)
    rows[row] = image.pixels.data() + static_cast<std::size_t>(row) * image.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool write_png(png_structp png, png_infop info, const IndexedImage& image,
               const std::vector<png_color>& palette, std::vector<png_bytep>& rows, int zlib_level,
               std::string& out) {
  // A libpng failure anywhere below returns here; `out` may then hold part of a PNG, which
  // write_indexed_png drops.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, write_to_memory, flush_nothing);
  // The bit depth follows the palette size, so 16 colours give 4 bits; no interlace, default
  // filter type.
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), bit_depth_for(palette.size()),
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // kLibgdCompression (-1) leaves zlib at its default level.
  png_set_compression_level(png, zlib_level);
  if (image.resolution)
    png_set_pHYs(png, info, (*image.resolution)[0], (*image.resolution)[1],
                 static_cast<int>((*image.resolution)[2]));
  // Header, palette and pHYs are written first, then the packed rows, then the end chunk.
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  return true;
}

}  // namespace

// The smallest depth that indexes `colours` entries: 2 gives 1 bit, 3-4 give 2, 5-16 give 4, and
// anything larger gives 8. Zero colours also give 1.
int bit_depth_for(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

std::optional<IndexedImage> read_indexed_png(std::string_view bytes) {
  // Null error handlers leave libpng's default handling, which longjmps to the point that read_png
  // sets.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  ReadCursor cursor{bytes};
  png_set_read_fn(png, &cursor, read_from_memory);
  IndexedImage image;
  std::vector<png_bytep> rows;
  // A missing info struct skips the read; either way the structures are destroyed before the
  // result is used.
  const bool read = info && read_png(png, info, image, rows);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!read) return std::nullopt;
  return image;
}

std::optional<std::string> write_indexed_png(const IndexedImage& image, int zlib_level) {
  // A PNG palette holds 1 to 256 entries; outside that range nothing is written.
  if (image.palette.empty() || image.palette.size() > 256) return std::nullopt;
  std::vector<png_color> palette;
  palette.reserve(image.palette.size());
  for (const auto& [red, green, blue] : image.palette)
    palette.push_back({red, green, blue});
  // Packed row length, rounded up to whole bytes: 640 pixels at 4 bits give (2560+7)/8 = 320, and
  // 5 pixels at 1 bit give 1.
  const std::size_t stride =
      (static_cast<std::size_t>(image.width) * bit_depth_for(palette.size()) + 7) / 8;
  // With too few pixel bytes for `height` rows of that stride, the function returns nothing before
  // libpng is called.
  if (image.pixels.size() < stride * image.height) return std::nullopt;
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (int row = 0; row < image.height; ++row)
    rows[row] = const_cast<png_bytep>(image.pixels.data()) + row * stride;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::string out;
  const bool written = info && write_png(png, info, image, palette, rows, zlib_level, out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) return std::nullopt;
  return out;
}

}  // namespace bbsdir::tools
