// The escape syntax of source strings: what each form decodes to, and that
// every byte string survives encoding and decoding again.
#include <gtest/gtest.h>

#include "tools/compiler/source_text.h"

namespace bbsdir::tools {
namespace {

// One decoding case: the escaped source text, the bytes it must give, and the two flags it must
// set. In this table a trailing \c leaves marker false, and a trailing \z leaves marker false and
// unterminated true.
struct Decoding {
  const char* source;
  std::string bytes;
  bool marker;
  bool unterminated;
};

// Every case is read as a text stream. \& decodes to nothing, a backslash before a space keeps the
// space, and each glyph in the Unicode case decodes to exactly one byte.
TEST(SourceText, DecodesEscapesAndGlyphs) {
  const Decoding cases[] = {
      {"plain", "plain", true, false},
      {"\\e[1m\\n\\r\\t\\a\\b", "\x1b[1m\n\r\t\a\b", true, false},
      {"\\\\ \\| \\, \\ ", "\\ | ,  ", true, false},
      {"\\x41\\xfF", "A\xFF", true, false},
      {"a\\&b", "ab", true, false},
      {"no marker\\c", "no marker", false, false},
      {"cut\\z", "cut", false, true},
      {"\u2554\u2550\u2591\u00e9\u263a", "\xC9\xCD\xB0\x82\x01", true, false},
      {"\x1b[0m", "\x1b[0m", true, false},  // a literal ESC is its byte
  };
  for (const Decoding& c : cases) {
    SCOPED_TRACE(c.source);
    SourceString value;
    std::string error;
    // ASSERT ends the whole test at the first case that fails to decode, so the bytes and flags of
    // that case and later ones are never compared.
    ASSERT_TRUE(decode_source_string(c.source, ShownBy::kTextStream, value, error)) << error;
    EXPECT_EQ(value.bytes, c.bytes);
    EXPECT_EQ(value.marker, c.marker);
    EXPECT_EQ(value.unterminated, c.unterminated);
  }
}

// On a page the console writes ESC and tab as glyphs, so their glyphs may be written.
TEST(SourceText, GlyphsOfEscAndTabAreAllowedWhereTheyShow) {
  SourceString value;
  std::string error;
  // A screen accepts these two glyphs as ESC and tab, but a text stream refuses the ESC glyph and
  // decoding returns false.
  EXPECT_TRUE(decode_source_string("\u2190\u25cb", ShownBy::kScreen, value, error)) << error;
  EXPECT_EQ(value.bytes, "\x1b\x09");
  EXPECT_FALSE(decode_source_string("\u2190", ShownBy::kTextStream, value, error));
}

TEST(SourceText, EveryByteSurvivesEncoding) {
  // Bytes 1 to 255 in order; NUL is not among them.
  std::string all;
  for (int byte = 1; byte < 256; ++byte)
    all.push_back(static_cast<char>(byte));
  const EncodeContext contexts[] = {
      {"", false, true, false}, {" ", false, false, true}, {"|,", true, true, true}};
  for (const EncodeContext& context : contexts) {
    for (const SourceString& original :
         {SourceString{all, true, false}, SourceString{" x ", false, false},
          SourceString{"", true, false}, SourceString{"tail\n", false, true}}) {
      // In every context each original must come back equal, flags included. Its encoding must
      // hold no newline, so it stays on one source line.
      const std::string encoded = encode_source_string(original, context);
      EXPECT_EQ(encoded.find('\n'), std::string::npos);
      SourceString decoded;
      std::string error;
      ASSERT_TRUE(decode_source_string(encoded, ShownBy::kTextStream, decoded, error)) << error;
      EXPECT_EQ(decoded, original) << encoded;
    }
  }
}

TEST(SourceText, SplitsLinesTheWayEditorsWriteThem) {
  using Lines = std::vector<std::string_view>;
  // An empty text has no lines, a final newline adds no empty line after it, CRLF is one break,
  // and an inner blank line is kept.
  EXPECT_EQ(split_lines(""), Lines{});
  EXPECT_EQ(split_lines("\n"), Lines{""});
  EXPECT_EQ(split_lines("a\r\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(split_lines("a\n\nb\n"), (Lines{"a", "", "b"}));
}

}  // namespace
}  // namespace bbsdir::tools
