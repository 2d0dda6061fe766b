/*
 * Adds or removes a leading apostrophe, so a cell that would start a formula is written as text.
 */
#include "tools/listing/spreadsheet_guard.h"

namespace bbsdir::tools {

namespace {

bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string guarded_cell(std::string_view cell) {
  return starts_formula(cell) ? "'" + std::string(cell) : std::string(cell);
}

std::string_view unguarded_cell(std::string_view cell) {
  // Only an apostrophe followed by a formula start is taken off, so "'Round" keeps its own
  // apostrophe.
  if (cell.size() > 1 && cell.front() == '\'' && starts_formula(cell.substr(1)))
    cell.remove_prefix(1);
  return cell;
}

}  // namespace bbsdir::tools
