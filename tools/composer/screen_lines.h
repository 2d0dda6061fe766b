// Text screens and detail texts put together line by line: each line is one
// stored string, optionally placed with a cursor move and coloured with an
// SGR sequence, and the whole is written in the source tree's readable form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

class ScreenLines {
 public:
  // A line at `row`, `column` (from 1) in colour `sgr` ("1;33;44"); `text` is
  // UTF-8 of characters CP437 has.
  void at(int row, int column, std::string_view sgr, std::string_view text);
  // Appends to the last line: a colour change and more text.
  void more(std::string_view sgr, std::string_view text);
  // A line where the cursor stands.
  void line(std::string_view sgr, std::string_view text);
  void blank() { line("", ""); }

  std::size_t size() const { return strings_.size(); }
  // The file's readable form.
  std::string render() const;

 private:
  std::vector<SourceString> strings_;
};

// `text` repeated `count` times.
std::string repeated(std::string_view text, int count);

// `text` padded with blanks (or cut) to `width` characters.
std::string padded(std::string_view text, std::size_t width);

// `text` centred in `width` characters.
std::string centred(std::string_view text, std::size_t width);

}  // namespace bbsdir::tools
