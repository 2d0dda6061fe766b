/*
 * Builds screen files as a list of SourceString entries. at() and line() each start a new entry,
 * more() extends the last, and render() passes the list to render_text_file. Text is converted
 * with to_cp437 as it is stored. The width helpers count UTF-8 code points, not bytes.
 */
#include "tools/composer/screen_lines.h"

#include "console/utf8.h"
#include "tools/compiler/compile_text.h"
#include "tools/listing/cp437_fit.h"

namespace bbsdir::tools {

namespace {

// An empty SGR adds no bytes, so the colour in force carries on.
std::string sgr_bytes(std::string_view sgr) {
  return sgr.empty() ? std::string() : "\x1b[" + std::string(sgr) + "m";
}

}  // namespace

void ScreenLines::at(int row, int column, std::string_view sgr, std::string_view text) {
  // For example, at(3, 10, "1;33", "Hi") stores ESC[3;10H, then ESC[1;33m, then "Hi" in CP437.
  strings_.push_back(SourceString{"\x1b[" + std::to_string(row) + ";" + std::to_string(column) +
                                      "H" + sgr_bytes(sgr) + to_cp437(text),
                                  true, false});
}

void ScreenLines::more(std::string_view sgr, std::string_view text) {
  // Called before any line exists, it first adds an empty entry to append to.
  if (strings_.empty()) strings_.push_back({});
  strings_.back().bytes += sgr_bytes(sgr) + to_cp437(text);
}

void ScreenLines::line(std::string_view sgr, std::string_view text) {
  strings_.push_back(SourceString{sgr_bytes(sgr) + to_cp437(text), true, false});
}

std::string ScreenLines::render() const {
  return render_text_file(strings_);
}

std::string repeated(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += text;
  return out;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t i = 0, n = 0;
  // Stops after `width` code points, so a longer text is cut without splitting a multi-byte
  // character.
  for (; i < text.size() && n < width; ++n)
    next_code_point(text, i);
  out.assign(text.substr(0, i));
  out.append(width - n, ' ');
  return out;
}

std::string centred(std::string_view text, std::size_t width) {
  const std::size_t length = count_characters(text);
  // Text as wide as or wider than the field gets no left margin, only padded's cut.
  if (length >= width) return padded(text, width);
  // An odd remainder puts the extra blank on the right: "abc" in 8 gives 2 blanks left and 3
  // right.
  const std::size_t left = (width - length) / 2;
  return padded(std::string(left, ' ') + std::string(text), width);
}

}  // namespace bbsdir::tools
