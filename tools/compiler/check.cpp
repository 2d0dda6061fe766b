/*
 * Checks a built data directory the way the browser reads it. check_directory checks the three
 * pages first and collects the bits each page's options offer. It then checks the screen texts and
 * the menu background, and passes init to check_init, which judges the records against those
 * offered bits. The records check_init returns then drive the detail-file check. When init is
 * missing, the run stops before the details. Every finding goes to the shared Diagnostics as an
 * error or a warning.
 */
#include "tools/compiler/check.h"

#include <array>
#include <set>

#include "formats/data_names.h"
#include "formats/screen_places.h"
#include "formats/string_file.h"
#include "tools/base/file_io.h"
#include "tools/compiler/check_init.h"
#include "tools/compiler/page_items.h"
#include "tools/compiler/page_source.h"
#include "tools/compiler/screen_drawing.h"
#include "tools/compiler/stored_source.h"
#include "tools/compiler/text_layout.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

// Strings longer than the browser's buffer, and bytes after the last NUL.
void check_strings(const StringFile& file, const std::string& name, std::size_t buffer_size,
                   Diagnostics& diagnostics) {
  // A string of buffer_size bytes or more is flagged because the buffer also needs room for the
  // NUL. A string of exactly buffer_size bytes therefore loses its last byte.
  for (std::size_t i = 0; i < file.stored.size(); ++i) {
    if (file.stored[i].size() < buffer_size) continue;
    const std::string where = name + ": string " + std::to_string(i + 1);
    const std::string what = std::to_string(file.stored[i].size()) +
                             " bytes long; the browser reads " + std::to_string(buffer_size - 1) +
                             " and drops the rest";
    // A page item cut short is broken; a long screen line only loses its end.
    if (buffer_size == kScreenStringBuffer) {
      diagnostics.warning(where, what);
    } else {
      diagnostics.error(where, what);
    }
  }
  // tail holds the bytes after the last NUL, which form no complete string.
  if (!file.tail.empty())
    diagnostics.warning(name, "ends inside a string: " + std::to_string(file.tail.size()) +
                                  " bytes without their NUL, which the browser ignores");
}

std::optional<StringFile> load_or_report(const DataDirectory& files, const std::string& name,
                                         Diagnostics& diagnostics) {
  // The caller skips every further check of a file that returns empty here, so a missing file is
  // reported once.
  auto file = load_string_file(files, name);
  if (!file) diagnostics.error(name, "missing");
  return file;
}

void check_layout(const StringFile& file, const std::string& name, TextKind kind,
                  Diagnostics& diagnostics) {
  check_text_layout(
      texts_of(file, kScreenStringBuffer), kind, name,
      [&](std::size_t i) { return name + ": string " + std::to_string(i + 1); }, diagnostics);
}

void check_text_file(const DataDirectory& files, const std::string& name,
                     Diagnostics& diagnostics) {
  if (const auto file = load_or_report(files, name, diagnostics)) {
    check_strings(*file, name, kScreenStringBuffer, diagnostics);
    check_layout(*file, name, TextKind::kScreen, diagnostics);
  }
}

// Glyphs 0 and 0xFF count as blank as well as the space.
bool is_blank(const Cell& cell) {
  return cell.glyph == ' ' || cell.glyph == 0 || cell.glyph == 0xFF;
}

// The empty-selection lines are written over the menu background; whatever
// it draws in their places shows between their words.
void check_menu_background(const DataDirectory& files, Diagnostics& diagnostics) {
  std::optional<DataFile> file = files.open(kMenuScreenName);
  if (!file) return;  // reported as missing already
  const Frame frame = draw_text_screen(*file);
  for (std::size_t line = 0; line < kEmptySelectionLines.size(); ++line) {
    const std::string_view text = kEmptySelectionLines[line];
    const int row = kEmptySelectionFirstRow + static_cast<int>(line);
    // first and last are inclusive, so the span is exactly text.size() columns wide.
    const int first = centred_column(text.size());
    const int last = first + static_cast<int>(text.size()) - 1;
    std::string shown;
    bool blank = true;
    for (int column = first; column <= last; ++column) {
      // The glyphs are collected whether blank or not, so the warning can show what the background
      // puts there.
      shown.push_back(static_cast<char>(frame.at(column, row).glyph));
      blank = blank && is_blank(frame.at(column, row));
    }
    shown = readable(shown);
    if (!blank)
      diagnostics.warning(std::string(kMenuScreenName),
                          "row " + std::to_string(row) + ", columns " + std::to_string(first) +
                              "-" + std::to_string(last) + " show \"" + shown +
                              "\" where the browser writes \"" + std::string(text) +
                              "\" when nothing is selected; leave them blank");
  }
}

// The bits the page's options offer; every bit when the page is missing,
// so that its absence is reported once and not again for every record.
std::uint32_t check_page(const DataDirectory& files, int page, Diagnostics& diagnostics) {
  const std::string name = page_file_name(page);
  const auto file = load_or_report(files, name, diagnostics);
  // All bits are returned so that check_bits finds every bit offered and reports nothing more for
  // a page already reported missing.
  if (!file) return ~0u;
  check_strings(*file, name, kPageStringBuffer, diagnostics);
  const std::vector<CheckedItem> items = stored_page_items(*file, name);
  check_page_items(items, diagnostics);
  // Only page 0 gets the group check.
  if (page == 0) check_page0_groups(items, diagnostics);
  return offered_bits(items);
}

// Every record needs its detail file; a detail file past the records is never shown.
void check_details(const DataDirectory& files, const std::vector<DirectoryRecord>& records,
                   Diagnostics& diagnostics) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Detail files are named by the record's zero-based position in init.
    const std::string name = detail_file_name(static_cast<int>(i));
    const auto file = load_string_file(files, name);
    if (!file) {
      diagnostics.error(name,
                        "missing; " + record_label(static_cast<int>(i), records[i]) + " needs it");
      continue;
    }
    check_strings(*file, name, kScreenStringBuffer, diagnostics);
    check_layout(*file, name, TextKind::kDetail, diagnostics);
  }
  std::error_code error;
  std::set<std::string> unused;
  // With the error_code overload, a root that cannot be listed yields no entries, so no
  // unused-file warnings appear.
  for (const fs::directory_entry& entry : fs::directory_iterator(files.root(), error)) {
    const std::string name = entry.path().filename().string();
    const auto index = detail_index(name);
    // Only names that detail_index recognises are considered. The set sorts the warnings and gives
    // each name one.
    if (index && static_cast<std::size_t>(*index) >= records.size()) unused.insert(name);
  }
  for (const std::string& name : unused)
    diagnostics.warning(name, "no record uses it");
}

}  // namespace

void check_directory(const fs::path& data, Diagnostics& diagnostics) {
  const DataDirectory files(data);
  PageBits offered{};
  for (int page = 0; page < kSelectionPages; ++page)
    offered[page] = check_page(files, page, diagnostics);
  for (std::string_view screen : kScreenNames)
    check_text_file(files, std::string(screen), diagnostics);
  check_menu_background(files, diagnostics);
  const auto init = read_whole_file(data / kInitName);
  if (!init) {
    diagnostics.error(std::string(kInitName), "missing");
    return;
  }
  // Details are checked against the records the browser actually loads, not against the declared
  // count.
  check_details(files, check_init(*init, offered, diagnostics), diagnostics);
}

}  // namespace bbsdir::tools
