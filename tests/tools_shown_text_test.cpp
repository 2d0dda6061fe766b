// Control characters of data never reach the user's terminal through a
// message: they are shown escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "tools/base/shown_text.h"
#include "tools_test_support.h"

namespace bbsdir::tools {
namespace {

TEST(ShownText, EscapesControlCharactersOnly) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Plain Board", "Plain Board"},
      {"Caf\xC3\xA9 \xE2\x80\x9CLe Modem\xE2\x80\x9D",
       "Caf\xC3\xA9 \xE2\x80\x9CLe Modem\xE2\x80\x9D"},
      {"\x1B]0;owned\x07", "\\e]0;owned\\x07"},
      {"a\tb\rc\nd", "a\\x09b\\x0dc\\x0ad"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7F", "del\\x7f"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\u009b2J"},                            // C1 as UTF-8
      {"nbsp\xC2\xA0kept", "nbsp\xC2\xA0kept"},    // U+00A0 is printable
      {"raw\x9B byte", "raw\\x9b byte"},           // not UTF-8 at all
      {"over\xC0\x9Blong", "over\\xc0\\x9blong"},  // an overlong form is no character
      {"cut\xE2\x80", "cut\\xe2\\x80"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown(c.text), c.shown) << c.text;
}

TEST(ShownText, ImportAndItsDiagnosticsPrintNoControlCharacter) {
  testing::TempDataDir dir;
  const std::filesystem::path list = dir.path() / "hostile.csv";
  // A long name to be shortened, a label with a control in it, and a
  // character CP437 lacks that is replaced.
  std::ofstream(list) << "name,address,software\n"
                      << "Retitle \x1B]0;owned\x07 and \x1B[2J clear the screen \xC2\x9B"
                         "31m red,one.example.org,Soft\x1B[5mware\n"
                      << "Bell\x07Board,two.example.org,\n";
  const auto run = testing::run_tool({"import", list.string(), (dir.path() / "src").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string* text : {&run.out, &run.err}) {
    for (char c : *text) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 || c == '\n') << "byte " << int(byte) << " in:\n" << *text;
    }
    EXPECT_EQ(text->find("\xC2\x9B"), std::string::npos) << *text;
  }
  EXPECT_NE(run.out.find("\\e]0;owned\\x07"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace bbsdir::tools
