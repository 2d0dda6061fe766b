// ANSI art as a PC showed it. Each art file is stored as a text screen (one
// scrambled string per line), shown by the browser's own text-screen code,
// and the screen is dumped as a .BIN file. ansilove draws that dump, and
// draws the original file; the text rows both drawings hold must agree pixel
// for pixel. Art taller than the screen has scrolled: the screen then holds
// the last rows the art reached.
//
// Inputs: the art in art/ next to this file, made here for each feature the
// two renderers share, and the examples Debian's ansilove package installs
// (art nobody here wrote; used in place, skipped when absent).
//
// Both drawings use iCE colours (-i): a cell's blink bit is drawn as the
// bright background it selects instead of blinking, so the comparison sees
// whether the bit is set. Without -i the two kinds of input disagree: ANSI
// drops blinking, while a .BIN cell blinking on black gets a grey background.
//
// Left out of the inputs, because ansilove draws them unlike a PC console by
// design (the screen model's behaviour is checked in tests/text_stream_test.cpp):
// - A carriage return not followed by a line feed: ansilove ignores it.
// - K (erase to the end of the row) and J other than 2J: ansilove skips them.
// - 2J while the background is not black: ansilove leaves every blank cell
//   black instead of filling the screen with the background.
// - =7l / =7h (line wrap off and on): ansilove always wraps.
// - A row scrolled in while the background is not black: ansilove has no
//   screen to scroll, so the rest of the new row stays black.
// - B past row 25, H or f after the screen has scrolled, and H/f to a row
//   past 25: ansilove draws on an endless page with row 1 at the top.
// - C past column 80: ansilove stops one column past the edge, so the next
//   glyph goes to the next row instead of column 80.
// - H/f with a 0 parameter, a column past 80, or an empty SGR (ESC[m):
//   ansilove reads 0 as "before the first", does not clamp the column, and
//   skips the empty SGR instead of resetting the colours.
// - A tab from a column off a tab stop: ansilove moves 8 columns on, not to
//   the next multiple of 8.
// - SGR 1 or 5 given again while already set: ansilove adds the bright bit
//   once more and picks a wrong colour.
// - SGR 4 and 8 (blue foreground and concealed on a colour PC): ansilove
//   ignores them.
// - SGR 7 unless the colours are grey on black, and colour changes after it:
//   the DOS console sets black on grey once; ansilove swaps the colours and
//   keeps swapping them until SGR 0.
// - Bell (0x07) and backspace (0x08): ansilove draws them as glyphs.
// - Sequences other than the ones above, and any sequence with more than 13
//   bytes between "ESC[" and its final letter: ansilove does not find their
//   end and writes them out as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "browser/session.h"
#include "browser/text_screen.h"
#include "console/bin_dump.h"
#include "console/pc_console.h"
#include "fidelity/ansilove.h"
#include "fidelity/art_file.h"
#include "fidelity/png_image.h"
#include "fixtures.h"
#include "formats/string_file.h"
#include "headless/headless_frontend.h"
#include "skip_unless_ci.h"

namespace bbsdir::fidelity {
namespace {

namespace fs = std::filesystem;
using bbsdir::testing::TempDataDir;

const fs::path kOwnArt = BBSDIR_FIDELITY_ART;
const fs::path kReferenceExamples = "/usr/share/doc/ansilove/examples";
const fs::path kFailures = BBSDIR_FIDELITY_FAILURES;

struct ArtInput {
  std::string name;
  fs::path path;
};

void PrintTo(const ArtInput& input, std::ostream* out) {
  *out << input.path;
}

std::string test_name(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

// Every .ans file under `folder`; one input standing for the folder when it
// is missing, so that the run says so.
void add_art(std::vector<ArtInput>& inputs, const fs::path& folder, const std::string& prefix) {
  if (!fs::is_directory(folder)) {
    inputs.push_back({prefix + "missing", folder});
    return;
  }
  std::vector<ArtInput> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (entry.is_regular_file() && extension == ".ans") {
      const fs::path relative = entry.path().lexically_relative(folder).replace_extension();
      found.push_back({prefix + test_name(relative.string()), entry.path()});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const ArtInput& a, const ArtInput& b) { return a.name < b.name; });
  inputs.insert(inputs.end(), found.begin(), found.end());
}

std::vector<ArtInput> art_inputs() {
  std::vector<ArtInput> inputs;
  add_art(inputs, kOwnArt, "own_");
  add_art(inputs, kReferenceExamples, "example_");
  return inputs;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Why the lines cannot be a text screen (a stored string holds no NUL and
// at most kScreenStringBuffer - 1 bytes); empty when they can.
std::string unfit_for_text_screen(const std::vector<std::string>& lines) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string where = "line " + std::to_string(index + 1);
    if (lines[index].find('\0') != std::string::npos) return where + " holds a NUL";
    if (lines[index].size() >= kScreenStringBuffer)
      return where + " has " + std::to_string(lines[index].size()) + " bytes";
  }
  return {};
}

// Where the screen's rows and the reference drawing's rows differ.
struct Differences {
  long pixels = 0;
  std::vector<std::string> cells;  // the first few differing cells, described
};

Differences compare_rows(const RgbImage& screen, const RgbImage& reference, const Frame& frame,
                         int first_screen_row, int first_reference_row, int rows) {
  constexpr std::size_t kCellsReported = 8;
  Differences differences;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      long in_cell = 0;
      for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
          const int px = column * kGlyphWidth + x;
          const std::uint8_t* ours =
              screen.pixel(px, (first_screen_row - 1 + row) * kGlyphHeight + y);
          const std::uint8_t* theirs =
              reference.pixel(px, (first_reference_row - 1 + row) * kGlyphHeight + y);
          if (!std::equal(ours, ours + 3, theirs)) ++in_cell;
        }
      }
      differences.pixels += in_cell;
      if (in_cell > 0 && differences.cells.size() < kCellsReported) {
        const Cell& cell = frame.at(column + 1, first_screen_row + row);
        std::ostringstream text;
        text << "screen column " << column + 1 << " row " << first_screen_row + row << " (art row "
             << first_reference_row + row << "): glyph 0x" << std::hex << int(cell.glyph)
             << " attribute 0x" << int(cell.attribute);
        differences.cells.push_back(text.str());
      }
    }
  }
  return differences;
}

class ArtFidelity : public ::testing::TestWithParam<ArtInput> {};

TEST_P(ArtFidelity, ScreenMatchesTheReferenceDrawing) {
  const ArtInput& input = GetParam();
  if (!fs::exists(input.path))
    SKIP_UNLESS_CI(input.path << " is missing; Debian's ansilove package installs it");
  if (!ansilove_available()) SKIP_UNLESS_CI("ansilove is not installed");

  const std::string file = read_file(input.path);
  const std::vector<std::string> lines = screen_lines(art_body(file));
  const std::string shown = shown_bytes(lines);

  TempDataDir dir;
  HeadlessFrontend frontend{{}};
  PcConsole console{frontend};
  Session session{console, DataDirectory(dir.path())};
  if (const std::string unfit = unfit_for_text_screen(lines); unfit.empty()) {
    dir.write_strings("art", lines);
    show_text_screen(session, "art");
  } else {
    // No text screen can hold this art; the same bytes go straight to
    // standard output, the stream a text screen is written to.
    std::cout << input.path.filename().string() << ": " << unfit
              << ", which no text screen holds; written to standard output directly\n";
    console.write_output(shown);
  }
  const Frame& frame = console.screen().frame();

  dir.write_raw("screen.bin", to_bin(frame));
  // The shown text and one glyph more: the drawing's last row is the row the
  // text left the cursor on, the screen's bottom row once it has scrolled.
  dir.write_raw("end.ans", shown + "X");
  ASSERT_TRUE(draw(InputKind::kBin, dir.path() / "screen.bin", dir.path() / "screen.png"));
  ASSERT_TRUE(draw(InputKind::kAnsi, input.path, dir.path() / "art.png"));
  ASSERT_TRUE(draw(InputKind::kAnsi, dir.path() / "end.ans", dir.path() / "end.png"));
  const auto screen = read_png(dir.path() / "screen.png");
  const auto reference = read_png(dir.path() / "art.png");
  const auto end = read_png(dir.path() / "end.png");
  ASSERT_TRUE(screen && reference && end);
  ASSERT_EQ(screen->width, kColumns * kGlyphWidth);
  ASSERT_EQ(screen->height, kRows * kGlyphHeight);
  ASSERT_EQ(reference->width, kColumns * kGlyphWidth);

  const int art_rows = reference->height / kGlyphHeight;
  const int scrolled = std::max(0, end->height / kGlyphHeight - kRows);
  const int rows = std::min(art_rows, scrolled + kRows) - scrolled;
  ASSERT_GT(rows, 0) << "the screen shows none of the art's rows";

  const Differences differences = compare_rows(*screen, *reference, frame, 1, scrolled + 1, rows);
  if (differences.pixels > 0) {
    fs::create_directories(kFailures);
    fs::copy_file(dir.path() / "screen.png", kFailures / (input.name + "-screen.png"),
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir.path() / "art.png", kFailures / (input.name + "-reference.png"),
                  fs::copy_options::overwrite_existing);
  }
  std::string cells;
  for (const std::string& cell : differences.cells)
    cells += "\n  " + cell;
  EXPECT_EQ(differences.pixels, 0)
      << "differing pixels in art rows " << scrolled + 1 << "-" << scrolled + rows
      << "; drawings kept in " << kFailures << cells;
}

INSTANTIATE_TEST_SUITE_P(Art, ArtFidelity, ::testing::ValuesIn(art_inputs()),
                         [](const ::testing::TestParamInfo<ArtInput>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace bbsdir::fidelity
