/*
 * Draws one screen by giving its .BIN dump to a fresh CellDrawings, then composing the picture at
 * libgd's compression.
 */
#include "tools/picture/screen_picture.h"

#include "console/bin_dump.h"
#include "tools/picture/cell_drawings.h"

namespace bbsdir::tools {

std::optional<std::string> screen_png(const Frame& frame, std::string& error) {
  const std::string bin = to_bin(frame);
  CellDrawings cells;
  if (!cells.add({bin}, error)) return std::nullopt;
  auto png = cells.picture(bin, kLibgdCompression);
  // add succeeded, so an empty result here comes from writing the PNG.
  if (!png) error = "libpng cannot write the picture";
  return png;
}

}  // namespace bbsdir::tools
