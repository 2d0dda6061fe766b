// Pictures of screens (`show --png` and the web edition's board pictures)
// are libansilove's drawing of the screen's .BIN dump: each must equal the
// ansilove program's own drawing of the same dump, pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "console/bin_dump.h"
#include "fidelity/ansilove.h"
#include "fidelity/png_image.h"
#include "fixtures.h"
#include "headless/headless_run.h"
#include "skip_unless_ci.h"
#include "tools/compiler/screen_drawing.h"
#include "tools/program/commands.h"

namespace bbsdir::fidelity {
namespace {

namespace fs = std::filesystem;
using bbsdir::testing::TempDataDir;

int run_tool(const std::vector<std::string>& args, std::string& err) {
  std::ostringstream out, errors;
  const int status = tools::run_tool(args, out, errors);
  err = errors.str();
  return status;
}

// The number of differing pixels between the two pictures, or -1 when they
// differ in size or cannot be read.
long differing_pixels(const fs::path& ours, const fs::path& reference) {
  const auto a = read_png(ours);
  const auto b = read_png(reference);
  if (!a || !b || a->width != b->width || a->height != b->height) return -1;
  long differing = 0;
  for (std::size_t i = 0; i < a->pixels.size(); i += 3)
    differing +=
        !std::equal(a->pixels.begin() + i, a->pixels.begin() + i + 3, b->pixels.begin() + i);
  return differing;
}

// ansilove's drawing of the frame's .BIN dump.
fs::path reference_drawing(const TempDataDir& dir, const Frame& frame, const std::string& name) {
  dir.write_raw(name + ".bin", to_bin(frame));
  const fs::path png = dir.path() / (name + "-reference.png");
  EXPECT_TRUE(draw_shown(dir.path() / (name + ".bin"), png));
  return png;
}

TEST(Pictures, ShowPngEqualsAnsilovesDrawingOfTheDump) {
  if (!ansilove_available()) SKIP_UNLESS_CI("ansilove is not installed");
  TempDataDir dir;
  // Colours on every background, bright and blinking text (on red and on
  // black), box drawing, blocks and shades, and the control-range glyphs.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"colours",
       {"\x1b[1;33;44m Yellow on blue \x1b[0;31;47m red on grey \x1b[5;37;41m BLINK \x1b[0m",
        "\x1b[5;32mblinking green on black\x1b[0m \x1b[1;5;36;45m both \x1b[0m"}},
      {"glyphs",
       {"\xC9\xCD\xCD\xBB \xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB\xDC\xDF",
        "\xC8\xCD\xCD\xBC \xC0\xC4\xC4\xD9 \x01\x02\x03\x04\x05\x06 \xE0\xE1\xE2"}},
      {"placed", {"\x1b[25;70H\x1b[1;37;44mbottom right", "\x1b[1;1Htop left"}},
  };
  for (const Case& c : cases) {
    dir.write_strings(c.name, c.lines);
    const fs::path ours = dir.path() / (std::string(c.name) + ".png");
    std::string err;
    ASSERT_EQ(run_tool({"show", (dir.path() / c.name).string(), "--png", ours.string()}, err), 0)
        << err;
    const auto frame = tools::draw_text_screen(dir.path() / c.name);
    ASSERT_TRUE(frame);
    EXPECT_EQ(differing_pixels(ours, reference_drawing(dir, *frame, c.name)), 0) << c.name;
  }
}

TEST(Pictures, BoardPicturesAreTheirDetailScreens) {
  if (!ansilove_available()) SKIP_UNLESS_CI("ansilove is not installed");
  TempDataDir dir;
  testing::write_basic_directory(dir, testing::numbered_boards(3));
  dir.write_strings("file0001",
                    {"\x1b[1;36;44m Board 1 \xB0\xB1\xB2\xDB", "\x1b[5;31mblinking\x1b[0m"});
  const fs::path site = dir.path() / "site";
  std::string err;
  ASSERT_EQ(run_tool({"web", dir.path().string(), site.string()}, err), 0) << err;
  // The detail screen of board 1 as the browser shows it.
  const HeadlessRun run = run_headless(dir.path(), {' ', 0, 0x50, '\r'});
  std::ifstream in(site / "board-1.html");
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string tag = "og:image\" content=\"";
  const std::size_t at = html.find(tag);
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = at + tag.size();
  const fs::path picture = site / html.substr(from, html.find('"', from) - from);
  EXPECT_EQ(differing_pixels(picture, reference_drawing(dir, run.waits.back(), "board")), 0);
}

TEST(Pictures, PngNeedsAWritablePlace) {
  TempDataDir dir;
  dir.write_strings("intro", {"hello"});
  std::string err;
  EXPECT_EQ(run_tool({"show", (dir.path() / "intro").string(), "--png"}, err), 2);
  EXPECT_EQ(run_tool({"show", (dir.path() / "intro").string(), "--png",
                      (dir.path() / "no-such-folder" / "x.png").string()},
                     err),
            1);
  EXPECT_NE(err.find("cannot write it: No such file or directory"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir.path() / "no-such-folder"));
}

}  // namespace
}  // namespace bbsdir::fidelity
