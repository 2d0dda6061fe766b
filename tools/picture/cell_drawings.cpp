/*
 * Draws pictures of .BIN dumps by having libansilove draw each distinct cell once and then reusing
 * those pixels. add collects the two-byte cells of the given dumps that have no slot yet and has
 * libansilove draw them as one sheet. It reads the PNG back, copies each cell's pixels into
 * pixels_ under one shared palette and records the cell's slot, then repacks every pixel at the
 * palette's bit depth. picture builds an image by copying packed cells into place, so every cell
 * of a dump must be added before the dump is drawn.
 */
#include "tools/picture/cell_drawings.h"

#include <algorithm>
#include <cstring>

#include "console/screen.h"
#include "tools/picture/ansilove_drawing.h"

namespace bbsdir::tools {

namespace {

// Copies a cell's rows of `Bytes` bytes each into a picture whose rows are
// `stride` bytes apart. The row size is known at compile time so each copy
// is a plain move, not a call: a picture is 32,000 of them.
template <std::size_t Bytes>
void copy_rows(std::uint8_t* to, std::size_t stride, const std::uint8_t* cell, int rows) {
  for (int y = 0; y < rows; ++y)
    std::memcpy(to + y * stride, cell + y * Bytes, Bytes);
}

void copy_cell(std::uint8_t* to, std::size_t stride, const std::uint8_t* cell,
               std::size_t row_bytes, int rows) {
  // Row widths of 1, 2, 4 or 8 bytes get the fixed-size copies; any other width uses a copy whose
  // length is known only at run time.
  switch (row_bytes) {
    case 1:
      return copy_rows<1>(to, stride, cell, rows);
    case 2:
      return copy_rows<2>(to, stride, cell, rows);
    case 4:
      return copy_rows<4>(to, stride, cell, rows);
    case 8:
      return copy_rows<8>(to, stride, cell, rows);
    default:
      for (int y = 0; y < rows; ++y)
        std::memcpy(to + y * stride, cell + y * row_bytes, row_bytes);
  }
}

}  // namespace

// The first byte is the high one: the bytes 0x41 0x07 give the cell 0x4107.
std::uint16_t CellDrawings::cell_at(std::string_view dump, std::size_t cell) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(dump[2 * cell]) << 8 |
                                    static_cast<std::uint8_t>(dump[2 * cell + 1]));
}

bool CellDrawings::add(const std::vector<std::string_view>& dumps, std::string& error) {
  std::vector<std::uint16_t> cells;
  // Stops a cell that repeats within a dump, or across dumps, from going onto the sheet twice.
  std::vector<bool> listed(slot_.size());
  for (std::string_view dump : dumps) {
    for (std::size_t i = 0; i < dump.size() / 2; ++i) {
      const std::uint16_t cell = cell_at(dump, i);
      if (slot_[cell] != kNotDrawn || listed[cell]) continue;
      listed[cell] = true;
      cells.push_back(cell);
    }
  }
  if (cells.empty()) return true;
  // One sheet of whole rows: the last row is filled with the first cell.
  const std::size_t rows = (cells.size() + kColumns - 1) / kColumns;
  std::string sheet(2 * rows * kColumns, '\0');
  for (std::size_t i = 0; i < rows * kColumns; ++i) {
    const std::uint16_t cell = cells[i < cells.size() ? i : 0];
    sheet[2 * i] = static_cast<char>(cell >> 8);
    sheet[2 * i + 1] = static_cast<char>(cell & 0xff);
  }
  const auto png = draw_bin(std::move(sheet), error);
  if (!png) return false;
  const auto image = read_indexed_png(*png);
  if (!image) {
    error = "libansilove's picture cannot be read back";
    return false;
  }
  // take_sheet assigns the slots before the repack; pack_cells repacks all pixels, because the bit
  // depth can grow along with the palette.
  if (!take_sheet(*image, cells, error)) return false;
  pack_cells();
  return true;
}

void CellDrawings::pack_cells() {
  const int depth = bit_depth_for(blank_.palette.size());
  const int per_byte = 8 / depth;
  // With 4 bits a pixel, two pixels fit in a byte, so a cell 8 pixels wide packs into 4 bytes a
  // row.
  packed_row_ = kCellWidth / per_byte;
  packed_.assign(pixels_.size() / per_byte, 0);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Pixels fill each byte from its high bits: at depth 4, the first pixel is shifted by 4 and
    // the second by 0.
    const int shift = 8 - depth * (1 + static_cast<int>(i % per_byte));
    packed_[i / per_byte] |= static_cast<std::uint8_t>(pixels_[i] << shift);
  }
}

std::uint8_t CellDrawings::palette_index(const std::array<std::uint8_t, 3>& colour) {
  auto& palette = blank_.palette;
  const auto found = std::find(palette.begin(), palette.end(), colour);
  if (found != palette.end()) return static_cast<std::uint8_t>(found - palette.begin());
  // New colours are appended, so the indices already given to existing colours never change.
  palette.push_back(colour);
  return static_cast<std::uint8_t>(palette.size() - 1);
}

bool CellDrawings::take_sheet(const IndexedImage& sheet, const std::vector<std::uint16_t>& cells,
                              std::string& error) {
  const std::size_t rows = (cells.size() + kColumns - 1) / kColumns;
  if (sheet.width != kColumns * kCellWidth ||
      static_cast<std::size_t>(sheet.height) < rows * kCellHeight) {
    error = "libansilove drew a picture of an unexpected size";
    return false;
  }
  // The first sheet's palette and resolution become blank_'s, and blank_ is the base of every
  // picture.
  if (blank_.palette.empty()) {
    blank_.palette = sheet.palette;
    blank_.resolution = sheet.resolution;
  }
  // The sheet's palette in terms of the first sheet's, which every picture uses.
  std::vector<std::uint8_t> to_ours(sheet.palette.size());
  for (std::size_t i = 0; i < sheet.palette.size(); ++i)
    to_ours[i] = palette_index(sheet.palette[i]);
  // Checked after the mapping, since palette_index may have grown the palette past what 8-bit
  // pixel indices hold.
  if (blank_.palette.size() > 256) {
    error = "libansilove drew more than 256 colours";
    return false;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The slot counts whole cells in pixels_, so slots follow the order in which cells were added.
    slot_[cells[i]] = static_cast<std::int32_t>(pixels_.size() / kCellPixels);
    const std::size_t left = (i % kColumns) * kCellWidth;
    const std::size_t top = (i / kColumns) * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y) {
      const std::uint8_t* row = sheet.pixels.data() + (top + y) * sheet.width + left;
      for (int x = 0; x < kCellWidth; ++x)
        pixels_.push_back(to_ours[row[x]]);
    }
  }
  return true;
}

std::optional<std::string> CellDrawings::picture(std::string_view dump, int zlib_level) const {
  IndexedImage image = blank_;
  // Only whole rows of the dump are drawn; any partial last row is left out.
  const std::size_t rows = dump.size() / 2 / kColumns;
  const std::size_t stride = kColumns * packed_row_;
  const std::size_t cell_bytes = kCellHeight * packed_row_;
  image.width = kColumns * kCellWidth;
  image.height = static_cast<int>(rows * kCellHeight);
  image.pixels.resize(stride * image.height);
  for (std::size_t i = 0; i < rows * kColumns; ++i) {
    const std::uint8_t* cell = packed_.data() + slot_[cell_at(dump, i)] * cell_bytes;
    // The cell's top-left byte: its grid row times kCellHeight rows of stride bytes each, plus its
    // column times the packed row's bytes.
    std::uint8_t* to =
        image.pixels.data() + (i / kColumns) * kCellHeight * stride + (i % kColumns) * packed_row_;
    copy_cell(to, stride, cell, packed_row_, kCellHeight);
  }
  return write_indexed_png(image, zlib_level);
}

}  // namespace bbsdir::tools
