/*
 * Builds data.js, the one script that assigns window.BBSDIR everything the page script works from.
 * Each helper writes one JavaScript literal as text, and site_data_script joins them in a fixed
 * order. Cells and names are written as lowercase hex strings. Absent hint rows and absent
 * selection kits are written as null.
 */
#include "tools/web/site_data.h"

#include "console/cp437.h"
#include "console/cp437_case.h"

namespace bbsdir::web {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void append_hex_byte(std::string& out, std::uint8_t byte) {
  // The high nibble comes first, so byte 0x1F becomes "1f".
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0x0F]);
}

// Each cell takes four hex characters, glyph then attribute: glyph 0x41 with attribute 0x07 gives
// "4107".
std::string hex_cells(const Cell* cells, std::size_t count) {
  std::string out = "\"";
  for (std::size_t i = 0; i < count; ++i) {
    append_hex_byte(out, cells[i].glyph);
    append_hex_byte(out, cells[i].attribute);
  }
  return out + "\"";
}

std::string hex_frame(const Frame& frame) {
  return hex_cells(frame.cells.data(), frame.cells.size());
}

std::string hex_row(const std::optional<ScreenRow>& row) {
  // An absent row becomes the literal null rather than a string.
  return row ? hex_cells(row->data(), row->size()) : "null";
}

std::string hex_bytes(const std::string& bytes) {
  std::string out = "\"";
  for (char c : bytes)
    append_hex_byte(out, static_cast<std::uint8_t>(c));
  return out + "\"";
}

// The array has 256 decimal entries indexed by CP437 byte, each the Unicode code point for that
// byte.
std::string glyph_table() {
  std::string out = "[";
  for (int byte = 0; byte < 256; ++byte) {
    if (byte) out += ",";
    out += std::to_string(
        static_cast<std::uint32_t>(cp437_to_unicode(static_cast<std::uint8_t>(byte))));
  }
  return out + "]";
}

// The byte each CP437 byte folds to, so the page's find box matches names
// exactly as the browser's find line does.
std::string fold_table() {
  std::string out = "[";
  for (int byte = 0; byte < 256; ++byte)
    out += (byte ? "," : "") + std::to_string(fold_cp437_case(static_cast<std::uint8_t>(byte)));
  return out + "]";
}

// The groups are written as a plain array of decimals in kPage0Groups order.
std::string groups() {
  std::string out = "[";
  for (std::size_t i = 0; i < kPage0Groups.size(); ++i)
    out += (i ? "," : "") + std::to_string(kPage0Groups[i]);
  return out + "]";
}

std::string boards(const DirectoryTable& table) {
  std::string out = "[";
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    const DirectoryRecord& record = table.records[i];
    // Each board is written as [name hex, page1 bits, page2 bits, page0 bits], in that order, with
    // one board per line.
    out += (i ? ",\n[" : "\n[") + hex_bytes(record.name) + "," + std::to_string(record.page1_bits) +
           "," + std::to_string(record.page2_bits) + "," + std::to_string(record.page0_bits) + "]";
  }
  return out + "]";
}

std::string menu(const MenuKit& kit) {
  return "{base:" + hex_frame(kit.base) + ",\nempty:" + hex_frame(kit.empty_selection) +
         ",\nfirstHint:" + hex_row(kit.first_page_hint) +
         ",\nmiddleHint:" + hex_row(kit.middle_page_hint) +
         ",\nlastHint:" + hex_row(kit.last_page_hint) +
         ",\ncountLabel:" + hex_cells(kit.count_label.data(), kit.count_label.size()) +
         ",countOffset:" + std::to_string(kit.count_offset) +
         ",countAttribute:" + std::to_string(kit.count_attribute) +
         ",marker:" + hex_cells(kit.marker.data(), kit.marker.size()) +
         ",nameAttribute:" + std::to_string(kit.name_attribute) +
         ",parkAttribute:" + std::to_string(kit.park_attribute) + "}";
}

// The grid always has 25 rows, 1 to 25, each written as [column 0 value, column 1 value].
std::string grid(const OptionGrid& grid) {
  std::string out = "[";
  for (int row = 1; row <= 25; ++row)
    out += (row > 1 ? ",[" : "[") + std::to_string(grid.at(0, row)) + "," +
           std::to_string(grid.at(1, row)) + "]";
  return out + "]";
}

std::string selection(const SiteData& data) {
  std::string out = "[";
  for (int page = 0; page < kSelectionPages; ++page) {
    if (page) out += ",\n";
    const auto& kit = data.selection[page];
    if (!kit) {
      out += "null";
      continue;
    }
    out += "{none:" + hex_frame(kit->none_chosen) + ",\nall:" + hex_frame(kit->all_chosen) +
           ",\ngrid:" + grid(kit->grid) + ",park:" + std::to_string(data.selection_park[page]) +
           "}";
  }
  return out + "]";
}

}  // namespace

// The output begins with "use strict", then the fields cp437, fold, groups, boards, menu and
// selection.
std::string site_data_script(const SiteData& data) {
  return "\"use strict\";\nwindow.BBSDIR = {cp437:" + glyph_table() + ",\nfold:" + fold_table() +
         ",\ngroups:" + groups() + ",\nboards:" + boards(data.table) +
         ",\nmenu:" + menu(data.menu) + ",\nselection:" + selection(data) + "};\n";
}

}  // namespace bbsdir::web
