// A board as one list gave it, before the lists are merged: its structured
// fields and where it was found, so that every later message can name the
// file and line it came from.
#pragma once

#include <string>
#include <vector>

#include "formats/data_names.h"  // kMaxRecords
#include "tools/listing/board.h"

namespace bbsdir::tools {

struct ImportedBoard {
  Board board;
  std::string where;  // "FILE:LINE" (or "FILE" where the format has no lines)
  int input = 0;      // which input file it came from, counted from 0
};

// The most boards import reads from its lists, all together: a directory
// holds no more, so reading stops there instead of holding a list of any
// size in memory.
inline constexpr std::size_t kMostBoardsRead = kMaxRecords;

// What one list gave.
struct ListRead {
  std::vector<ImportedBoard> boards;
  std::string edition;     // yyyy-mm-dd when the list dates itself
  std::string stopped_at;  // where a board past the limit was found; "" if none

  // Keeps `board` unless `limit` boards are kept already; then notes where
  // reading stopped and returns false.
  bool add(ImportedBoard board, std::size_t limit) {
    if (boards.size() >= limit) {
      stopped_at = board.where;
      return false;
    }
    boards.push_back(std::move(board));
    return true;
  }
};

}  // namespace bbsdir::tools
