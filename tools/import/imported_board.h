// A board as one list gave it, before the lists are merged: its structured
// fields and where it was found, so that every later message can name the
// file and line it came from.
#pragma once

#include <string>
#include <vector>

#include "tools/listing/board.h"

namespace bbsdir::tools {

struct ImportedBoard {
  Board board;
  std::string where;  // "FILE:LINE" (or "FILE" where the format has no lines)
  int input = 0;      // which input file it came from, counted from 0
};

// What one list gave.
struct ListRead {
  std::vector<ImportedBoard> boards;
  std::string edition;  // yyyy-mm-dd when the list dates itself
};

}  // namespace bbsdir::tools
