// A selection page drawn from any page file (and any M3 under it): the page
// draws without a key wait, the cursor stays on the screen, the grid holds
// only the options the screen marks, and the two footers stand in their
// places whatever the file wrote.
//
// Input: a header part (page number, then the criteria as three 32-bit
// numbers), the page file and, optionally, M3, cut by kPartSeparator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "browser/selection.h"
#include "browser/selection_page.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "formats/data_names.h"
#include "fuzz_support.h"
#include "headless/headless_frontend.h"

using namespace bbsdir;

namespace {

std::uint32_t number_at(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
  return value;
}

constexpr std::string_view kKeyFooter =
    "SPACE - Toggle Selection    RETURN - Exit    ESC - Select All and Exit";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::split(
      std::string_view(reinterpret_cast<const char*>(data), size), fuzz::kPartSeparator);
  if (parts.size() < 2) return 0;
  const std::string_view header = parts[0];
  const int page = header.empty() ? 0 : static_cast<std::uint8_t>(header[0]) % kSelectionPages;

  fuzz::ScratchFolder& folder = fuzz::ScratchFolder::get();
  folder.clear();
  folder.write("select." + std::to_string(page), parts[1]);
  if (parts.size() > 2) folder.write("M3", parts[2]);

  HeadlessFrontend frontend({});
  PcConsole console(frontend);
  Session session(console, DataDirectory(folder.path()));
  for (int p = 0; p < kSelectionPages; ++p)
    session.criteria.wanted[p] = number_at(header, 1 + 4 * p);

  OptionGrid grid;
  FUZZ_CHECK(draw_selection_page(session, page, grid).drawn, "a page file that opens is missing");
  const Frame& frame = console.screen().frame();
  fuzz::check_frame(frame);
  FUZZ_CHECK(frontend.waits().empty(), "drawing a page waited for a key");

  std::string footer;
  for (int column = 6; column < 6 + static_cast<int>(kKeyFooter.size()); ++column)
    footer.push_back(static_cast<char>(frame.at(column, 24).glyph));
  FUZZ_CHECK(footer == kKeyFooter, "the key footer is overwritten: " + footer);

  for (int row = 1; row <= 25; ++row) {
    for (int column = 0; column < 2; ++column) {
      const bool selected = option_selected(session, column, row, page, grid);
      FUZZ_CHECK(!selected || (grid.at(column, row) & session.criteria.wanted[page]) != 0,
                 "an option counts as selected without a chosen bit");
    }
  }
  // Off the grid nothing is ever selected.
  for (int row : {-5, 0, 26, 99})
    FUZZ_CHECK(!option_selected(session, 0, row, page, grid), "an option off the grid selected");
  return 0;
}
