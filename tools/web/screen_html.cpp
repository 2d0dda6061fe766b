/*
 * Turns frames into HTML. Each row is split into spans of equal attribute, and an anchor is opened
 * where a CellLink covers the cells and closed where that coverage changes. Every glyph passes
 * through CP437 conversion and escape_html, as do link targets and keys. The link helpers find
 * text on a frame and return the CellLinks the row writer consumes.
 */
#include "tools/web/screen_html.h"

#include <algorithm>

#include "console/cp437.h"

namespace bbsdir::web {

namespace {

// The link covering (column, row), if any.
const CellLink* link_at(const std::vector<CellLink>& links, int column, int row) {
  // Linear search in list order, so where links overlap, the earlier link wins for a cell.
  for (const CellLink& link : links)
    if (link.row == row && column >= link.first_column && column <= link.last_column) return &link;
  return nullptr;
}

void open_link(std::string& out, const CellLink& link) {
  out += "<a href=\"" + escape_html(link.href) + "\"";
  if (!link.data.empty()) out += " data-key=\"" + escape_html(link.data) + "\"";
  out += ">";
}

void row_html(std::string& out, const Frame& frame, int row, const std::vector<CellLink>& links) {
  out += "<div class=\"row\">";
  const CellLink* open = nullptr;
  // The column advances only inside the run loop below, so each pass of this loop starts one span.
  for (int column = 1; column <= kColumns;) {
    const CellLink* link = link_at(links, column, row);
    // Comparing pointers closes the previous anchor before the next one opens, so adjacent links
    // never nest.
    if (link != open) {
      if (open) out += "</a>";
      if (link) open_link(out, *link);
      open = link;
    }
    const std::uint8_t attribute = frame.at(column, row).attribute;
    out += "<span class=\"" + attribute_classes(attribute) + "\">";
    // A run ends where the attribute changes or a link starts or ends.
    do {
      out += glyph_html(frame.at(column, row).glyph);
      ++column;
    } while (column <= kColumns && frame.at(column, row).attribute == attribute &&
             link_at(links, column, row) == open);
    out += "</span>";
  }
  if (open) out += "</a>";
  out += "</div>\n";
}

}  // namespace

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Covers both element text and quoted attribute values, since both quote kinds are escaped.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string glyph_html(std::uint8_t byte) {
  return escape_html(cp437_to_utf8(byte));
}

std::string attribute_classes(std::uint8_t attribute) {
  // The low nibble is the foreground (0 to 15), bits 4 to 6 the background (0 to 7), and bit 7
  // blinking. For example, 0x9E gives "f14 b1 k".
  std::string classes =
      "f" + std::to_string(attribute & 0x0F) + " b" + std::to_string((attribute >> 4) & 0x07);
  if (attribute & 0x80) classes += " k";
  return classes;
}

std::string frame_html(const Frame& frame, const std::vector<CellLink>& links,
                       std::string_view id) {
  std::string out = "<div id=\"" + escape_html(id) + "\" class=\"screen\">\n";
  for (int row = 1; row <= kRows; ++row)
    row_html(out, frame, row, links);
  out += "</div>\n";
  return out;
}

std::vector<CellLink> link_text(const Frame& frame, int row, std::string_view needle,
                                const std::string& href) {
  std::string text;
  // The row's raw glyph bytes are searched, so a needle must be written in CP437 bytes to match.
  for (int column = 1; column <= kColumns; ++column)
    text.push_back(static_cast<char>(frame.at(column, row).glyph));
  const std::size_t at = text.find(needle);
  // An empty needle, or one the row does not show, gives no link.
  if (needle.empty() || at == std::string::npos) return {};
  // The string offset is 0-based and columns are 1-based. A 3-byte needle found at offset 4 covers
  // columns 5 to 7.
  const int first = static_cast<int>(at) + 1;
  // The data field stays empty, so no data-key attribute is written for these links.
  return {CellLink{row, first, first + static_cast<int>(needle.size()) - 1, href, ""}};
}

std::vector<CellLink> link_text_anywhere(const Frame& frame, std::string_view needle,
                                         const std::string& href) {
  std::vector<CellLink> links;
  for (int row = 1; row <= kRows; ++row) {
    // Each row contributes at most one link, its first match; a needle split across rows is not
    // found.
    std::vector<CellLink> found = link_text(frame, row, needle, href);
    links.insert(links.end(), found.begin(), found.end());
  }
  return links;
}

}  // namespace bbsdir::web
