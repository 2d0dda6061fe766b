// What the last call of a board found, as the directory shows it: a line on
// its detail screen, the option "Answered at last check" beside the
// connection options, the intro's count of boards that answered and the
// software a board's login screen named where its list named none. A board
// is judged by its best service (one that answered, the quickest; else the
// one that answered last), since a reader calls it by whichever works.
// Boards never called show nothing of this.
#pragma once

#include <string>

#include "tools/listing/board.h"

namespace bbsdir::tools {

inline constexpr const char* kAnsweredAtLastCheck = "Answered at last check";

// True when some service of `board` has been called.
bool was_checked(const Board& board);

// True when some service of `board` answered when last called.
bool answered_at_last_check(const Board& board);

// The check of `board`'s best service; nullptr when none was called.
const ServiceCheck* best_check(const Board& board);

// The board software: as the list gave it, else as its checks found it
// (the best service's first); "" when neither says.
std::string board_software(const Board& board);

// "13 Dec 2026: answered in 84 ms", "13 Dec 2026: no answer (last answered
// 2 Sep 2026)": what `check` found, for the detail screen.
std::string last_check_text(const ServiceCheck& check);

// "2026-12-13" or "2026-12-13T07:40:12Z" as "13 Dec 2026"; "" for anything else.
std::string day_text(const std::string& date);

}  // namespace bbsdir::tools
