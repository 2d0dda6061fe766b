// Reading ANSI art files: what a PC shows of them, and how they become the
// lines of a text screen.
#include "fidelity/art_file.h"

#include <gtest/gtest.h>

#include <string>

namespace bbsdir::fidelity {
namespace {

// A SAUCE record of 128 bytes announcing `comments` comment lines.
std::string sauce(int comments) {
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[104] = static_cast<char>(comments);
  return record;
}

std::string comment_block(int lines) {
  return "COMNT" + std::string(64 * static_cast<std::size_t>(lines), 'c');
}

TEST(ArtFile, BodyIsWhatThePcShows) {
  struct Case {
    const char* name;
    std::string file;
    std::string body;
  } cases[] = {
      {"plain text", "ab\r\ncd", "ab\r\ncd"},
      {"cut at the end-of-file byte",
       "ab\x1a"
       "cd\x1a",
       "ab"},
      {"record after the end-of-file byte", "ab\r\n\x1a" + sauce(0), "ab\r\n"},
      {"record without an end-of-file byte", "ab" + sauce(0), "ab"},
      {"comment block goes with the record", "ab" + comment_block(2) + sauce(2), "ab"},
      {"comment count without a block keeps the text", "ab" + sauce(1), "ab"},
      {"SAUCE in the text is text", "SAUCE00 is a word", "SAUCE00 is a word"},
      {"empty", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(art_body(c.file), c.body) << c.name;
}

TEST(ArtFile, LinesSplitAtLineFeedsOnly) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string body;
    Lines lines;
  } cases[] = {
      {"carriage returns stay", "a\r\nb\r\n", {"a\r", "b\r"}},
      {"text after the last line feed", "a\nb", {"a", "b"}},
      {"empty lines count", "a\n\n", {"a", ""}},
      {"a lone line feed is one empty line", "\n", {""}},
      {"nothing is no line", "", {}},
      {"a bare carriage return does not split", "a\rb\n", {"a\rb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen_lines(c.body), c.lines) << c.name;
    // Showing the lines writes the body back, with a line feed at its end.
    const bool ends_with_line_feed = !c.body.empty() && c.body.back() == '\n';
    EXPECT_EQ(shown_bytes(screen_lines(c.body)),
              c.body + (ends_with_line_feed || c.body.empty() ? "" : "\n"))
        << c.name;
  }
}

}  // namespace
}  // namespace bbsdir::fidelity
