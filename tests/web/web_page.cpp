/*
 * Builds the web edition into a temporary folder, reads back what Chromium shows for a screen, and
 * compares that with a headless browser frame. read_screen runs a page script through the DevTools
 * session that returns each row's text and, for every character, its span's computed foreground
 * and background colours. differences checks those rows and colours against the Frame's characters
 * and attributes. make_site runs the "web" command in-process, and a Site deletes its temporary
 * folder when destroyed. sample_site builds the sample directory once and reuses it.
 */
#include "web/web_page.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "headless/headless_frontend.h"
#include "tools/program/commands.h"

namespace bbsdir::web_testing {

namespace fs = std::filesystem;

namespace {

// Compared by exact string equality with getComputedStyle output, so each entry must match how the
// browser prints the colour, spacing included.
constexpr std::array<const char*, 16> kVga = {
    "rgb(0, 0, 0)",     "rgb(0, 0, 170)",    "rgb(0, 170, 0)",    "rgb(0, 170, 170)",
    "rgb(170, 0, 0)",   "rgb(170, 0, 170)",  "rgb(170, 85, 0)",   "rgb(170, 170, 170)",
    "rgb(85, 85, 85)",  "rgb(85, 85, 255)",  "rgb(85, 255, 85)",  "rgb(85, 255, 255)",
    "rgb(255, 85, 85)", "rgb(255, 85, 255)", "rgb(255, 255, 85)", "rgb(255, 255, 255)",
};

// Every row's text and, per character, the computed colours of its span,
// of the screen whose id follows.
constexpr const char* kReadScreen = R"JS(((id) => {
  const rows = [...document.querySelectorAll('#' + id + ' .row')];
  return rows.map((row) => {
    const cells = [];
    for (const span of row.querySelectorAll('span')) {
      const style = getComputedStyle(span);
      for (const c of span.textContent) cells.push([style.color, style.backgroundColor]);
    }
    return {text: row.textContent, cells: cells};
  });
}))JS";

// mkdtemp rewrites the trailing XXXXXX in place, so afterwards the pattern is the created folder's
// path.
fs::path temporary_folder(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / ("bbsdir-" + tag + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  return pattern;
}

}  // namespace

std::string vga_css(int index) {
  // Only the low four bits are used, so any int lands in the table; for example, 0x1F gives 15.
  return kVga[static_cast<std::size_t>(index & 15)];
}

ShownScreen read_screen(DevToolsSession& browser, const std::string& id) {
  // The id goes through a JSON dump so it reaches the script as a quoted string literal.
  const nlohmann::json rows =
      browser.eval(std::string(kReadScreen) + "(" + nlohmann::json(id).dump() + ")");
  ShownScreen shown;
  for (const auto& row : rows) {
    shown.rows.push_back(row["text"].get<std::string>());
    std::vector<ShownCell> cells;
    for (const auto& cell : row["cells"])
      cells.push_back({cell[0].get<std::string>(), cell[1].get<std::string>()});
    shown.cells.push_back(std::move(cells));
  }
  return shown;
}

std::string differences(const Frame& frame, const ShownScreen& shown) {
  std::ostringstream out;
  // A wrong row count stops here, because the loop below indexes shown.rows up to kRows.
  if (shown.rows.size() != static_cast<std::size_t>(kRows)) {
    out << "the page shows " << shown.rows.size() << " rows\n";
    return out.str();
  }
  int reported = 0;
  // Rows are 1-based, and the report stops after six differences.
  for (int row = 1; row <= kRows && reported < 6; ++row) {
    const std::string expected = row_text(frame, row);
    if (shown.rows[row - 1] != expected) {
      out << "row " << row << ":\n  page:     " << shown.rows[row - 1]
          << "\n  headless: " << expected << "\n";
      ++reported;
      // A row whose text differs is not checked for colours.
      continue;
    }
    const auto& cells = shown.cells[row - 1];
    // Columns beyond the shown cells are not compared, so a short cell list passes as far as it
    // goes.
    for (int column = 1; column <= kColumns && column <= static_cast<int>(cells.size()); ++column) {
      const std::uint8_t attribute = frame.at(column, row).attribute;
      const ShownCell& cell = cells[column - 1];
      // The foreground is bits 0–3 and the background is bits 4–6, with bit 7 ignored; attribute
      // 0xCF gives foreground 15 on background 4.
      if (cell.colour != vga_css(attribute & 15) ||
          cell.background != vga_css((attribute >> 4) & 7)) {
        out << "row " << row << " column " << column << ": attribute " << int(attribute)
            << " shown as " << cell.colour << " on " << cell.background << "\n";
        ++reported;
        // Only the first wrong cell of a row is reported.
        break;
      }
    }
  }
  return out.str();
}

Site::~Site() {
  std::error_code ignored;
  // Removes root's parent, which is the whole folder temporary_folder made; errors are ignored.
  fs::remove_all(root.parent_path(), ignored);
}

std::unique_ptr<Site> make_site(const fs::path& data, const std::vector<std::string>& options) {
  // Root is "site" inside a new temporary folder, so the destructor can remove both.
  auto site = std::make_unique<Site>(data, temporary_folder("web") / "site");
  std::ostringstream out, err;
  std::vector<std::string> args = {"web", data.string(), site->root.string()};
  args.insert(args.end(), options.begin(), options.end());
  // The command line is "web", the data path and the root, then the options; a nonzero exit throws
  // with the error text.
  if (tools::run_tool(args, out, err) != 0) throw std::runtime_error("web failed: " + err.str());
  return site;
}

const Site& sample_site() {
  // Static local, so it is built on first use and shared by every later test in the process.
  static const std::unique_ptr<Site> site =
      make_site(fs::path(std::getenv("BBSDIR_BUILD")) / "sample");
  return *site;
}

}  // namespace bbsdir::web_testing
