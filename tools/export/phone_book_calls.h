// Most terminal programs keep one phone book entry per way of calling: a
// board with a telnet and an SSH address becomes two entries. Entry names
// must stay unique (the dialing-directory INI keeps only the first of two
// sections of one name, without regard to case), so a board's first call
// keeps its name, its others add the protocol ("Harbor Lights (SSH)"), and
// any name still taken gets a number ("Harbor Lights (2)").
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/listing/board.h"

namespace bbsdir::tools {

struct Call {
  std::string name;  // unique among the calls, without regard to case
  Service service;   // empty for a board without services
  const Board* board = nullptr;
};

// Hands out names not given before, without regard to case.
class UniqueNames {
 public:
  std::string take(const std::string& wanted);

 private:
  std::set<std::string> taken_;  // folded
};

// The name of the board's `index`-th call, before it is made unique.
std::string call_name(const Board& board, std::size_t index);

// Every call of `boards` in order: one per service, one for a board without any.
std::vector<Call> one_call_per_service(const std::vector<const Board*>& boards);

}  // namespace bbsdir::tools
