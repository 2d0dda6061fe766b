// A page of the web edition on any screen: its HTML holds the frame's rows
// as text and nothing else. Read back (tags dropped, entities decoded), each
// row of the screen is the row's CP437 glyphs; every tag in the screen is
// one the writer makes (row blocks, spans, links); the title holds no markup.
//
// Input parts, cut by kPartSeparator: the cells (glyph, attribute; up to
// 2,000 pairs, the rest blank), the links (5 bytes each: row, first and last
// column, then two bytes of href text), the title.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "headless/headless_frontend.h"
#include "tools/web/site_pages.h"

using namespace bbsdir;

namespace {

Frame frame_of(std::string_view part) {
  Frame frame;
  for (std::size_t i = 0; i + 1 < part.size() && i / 2 < frame.cells.size(); i += 2)
    frame.cells[i / 2] =
        Cell{static_cast<std::uint8_t>(part[i]), static_cast<std::uint8_t>(part[i + 1])};
  return frame;
}

std::vector<web::CellLink> links_of(std::string_view part) {
  std::vector<web::CellLink> links;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(part[i]); };
  for (std::size_t i = 0; i + 5 <= part.size(); i += 5) {
    const int row = byte(i) % kRows + 1;
    const int first = byte(i + 1) % kColumns + 1;
    const int last = std::max(first, byte(i + 2) % kColumns + 1);
    links.push_back(
        {row, first, last, std::string(part.substr(i + 3, 2)), std::string(part.substr(i + 3, 1))});
  }
  return links;
}

std::string decode_entity(std::string_view html, std::size_t& i) {
  for (const auto& [entity, text] :
       {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}}) {
    if (html.substr(i).starts_with(entity)) {
      i += std::string_view(entity).size();
      return text;
    }
  }
  FUZZ_CHECK(false, std::string(html.substr(i, 12)));
  return "";
}

bool allowed_tag(std::string_view tag) {
  return tag == "<div class=\"row\">" || tag == "</div>" || tag == "</span>" || tag == "</a>" ||
         tag.starts_with("<span class=\"f") || tag.starts_with("<a href=\"");
}

// The rows of the screen's HTML, as text.
std::vector<std::string> screen_rows(std::string_view html) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      FUZZ_CHECK(end != std::string_view::npos, std::string(html.substr(i, 40)));
      const std::string_view tag = html.substr(i, end - i + 1);
      FUZZ_CHECK(allowed_tag(tag), std::string(tag));
      // An attribute value holds no quote, so the tag ends where it seems to.
      FUZZ_CHECK(tag.find('<', 1) == std::string_view::npos, std::string(tag));
      if (tag == "<div class=\"row\">") rows.emplace_back();
      i = end + 1;
    } else if (html[i] == '&') {
      FUZZ_CHECK(!rows.empty(), "text before the first row");
      rows.back() += decode_entity(html, i);
    } else {
      FUZZ_CHECK(html[i] != '>' && html[i] != '"', std::string(html.substr(i, 20)));
      if (html[i] != '\n') {
        FUZZ_CHECK(!rows.empty(), "text before the first row");
        rows.back() += html[i];
      }
      ++i;
    }
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::split(std::string_view(reinterpret_cast<const char*>(data), size),
                                 fuzz::kPartSeparator);
  const Frame frame = frame_of(parts.size() > 0 ? parts[0] : "");
  const std::string title = web::cp437_text(parts.size() > 2 ? std::string(parts[2]) : "");
  web::PageSpec spec{web::PageKind::kMenu,
                     0,
                     title,
                     title,
                     title,
                     &frame,
                     links_of(parts.size() > 1 ? parts[1] : "")};
  const std::string html = web::page_html(spec);

  const std::size_t title_start = html.find("<title>") + 7;
  const std::size_t title_end = html.find("</title>");
  FUZZ_CHECK(html.substr(title_start, title_end - title_start).find('<') == std::string::npos,
             "markup in the title");
  const std::string open = "<div id=\"screen\" class=\"screen\">\n";
  const std::size_t start = html.find(open) + open.size();
  const std::size_t end = html.rfind("</div>\n</main>");
  const std::vector<std::string> rows =
      screen_rows(std::string_view(html).substr(start, end - start));
  FUZZ_CHECK(rows.size() == static_cast<std::size_t>(kRows), std::to_string(rows.size()));
  for (int row = 1; row <= kRows; ++row)
    FUZZ_CHECK(rows[row - 1] == row_text(frame, row), "row " + std::to_string(row));
  return 0;
}
