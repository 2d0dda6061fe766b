// The detail screen import writes for every board: values whole however
// long, wrapped under their column, and locations without empty parts.
#include <gtest/gtest.h>

#include <regex>

#include "tools/composer/detail_screen.h"

namespace bbsdir::tools {
namespace {

// The screen's lines as the readable source form has them, colours left out.
std::vector<std::string> lines_of(const Board& board) {
  // The source name "list:1" is given for diagnostics, and every board used here must render with
  // none.
  Diagnostics diagnostics;
  // The pattern matches colour codes written out as the text \e[...m, the way the readable source
  // form spells them, not as ESC bytes.
  const std::string text = std::regex_replace(render_detail_screen(board, "list:1", diagnostics),
                                              std::regex(R"(\\e\[[0-9;]*m)"), "");
  EXPECT_TRUE(diagnostics.all().empty());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only lines ended by a newline are kept; any text after the last one is dropped.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The lines of the field labelled `label`: its own and those under it.
std::vector<std::string> field_lines(const std::vector<std::string>& lines,
                                     const std::string& label) {
  std::vector<std::string> field;
  for (const std::string& line : lines) {
    // A field's first line is its label indented two spaces and followed by a space, with the
    // value from column 21; lines beginning with 21 spaces continue it, and the first other line
    // ends it. An absent label gives an empty list.
    if (line.starts_with("  " + label + " ")) {
      field.push_back(line.substr(21));
    } else if (!field.empty() && line.starts_with(std::string(21, ' '))) {
      field.push_back(line.substr(21));
    } else if (!field.empty()) {
      break;
    }
  }
  return field;
}

TEST(DetailScreen, LocationsLeaveOutEmptyParts) {
  const struct {
    const char* location;
    std::vector<std::string> shown;
  } cases[] = {
      {"Helsinki, , Finland", {"Helsinki, Finland"}},
      {"Tromso, , Troms, Norway", {"Tromso, Troms, Norway"}},
      {", , Finland", {"Finland"}},
      {"Lyon,,France ", {"Lyon, France"}},
      {" , , ", {}},
  };
  // The last case has only blanks and commas, so no Location line appears at all.
  for (const auto& c : cases) {
    Board board;
    board.name = "Harbor Lights";
    board.location = c.location;
    EXPECT_EQ(field_lines(lines_of(board), "Location"), c.shown) << c.location;
  }
}

TEST(DetailScreen, LongValuesGoOnOverTheNextLinesWhole) {
  Board board;
  board.name = "Harbor Lights";
  const std::string url = "https://harbor.example.org/" + std::string(120, 'p') + "/index.html";
  board.web = url;
  board.sysop =
      "Sam Example, Jo Example, Al Example, Ada Example, Lee Example, Dee Example, Rae Example, "
      "Tee Example, Cee Example, Hal Example";
  // Values start at column 21 and lines stay within 79 characters, leaving 58 per line: the
  // 158-character URL needs three lines and is cut anywhere, while the operator list breaks only
  // at spaces.
  const std::vector<std::string> lines = lines_of(board);
  for (const std::string& line : lines)
    EXPECT_LE(line.size(), 79u) << line;
  const std::vector<std::string> web = field_lines(lines, "Web");
  EXPECT_EQ(web.size(), 3u);
  std::string joined;
  for (const std::string& part : web)
    joined += part;
  EXPECT_EQ(joined, url);
  EXPECT_EQ(field_lines(lines, "System operator"),
            (std::vector<std::string>{"Sam Example, Jo Example, Al Example, Ada Example, Lee",
                                      "Example, Dee Example, Rae Example, Tee Example, Cee",
                                      "Example, Hal Example"}));
}

}  // namespace
}  // namespace bbsdir::tools
