// The menu's find line on row 25: "Find: " and the text typed so far, the
// cursor after it, and "not found" beside it while no board holds the text.
// It keeps what it covers of row 25 and puts it back when it closes.
#pragma once

#include <array>
#include <string_view>

#include "console/screen.h"

namespace bbsdir {

constexpr int kFindLineRow = 25;

class FindLine {
 public:
  // Keeps what row 25 shows now, to be put back by uncover().
  void cover(const Screen& screen);
  // Draws the line, keeping the background of the current attribute, and
  // leaves the cursor after the text.
  void draw(Screen& screen, std::string_view text, bool found) const;
  // Puts back row 25 as cover() found it; the cursor and attribute are left
  // for the caller to set.
  void uncover(Screen& screen) const;

 private:
  std::array<Cell, kColumns> covered_{};
};

}  // namespace bbsdir
