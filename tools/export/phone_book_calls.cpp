/*
 * Turns boards into phone book calls, one per service or one empty call for a board with none, and
 * names every call through one shared UniqueNames so that no two names in an export differ only by
 * case.
 */
#include "tools/export/phone_book_calls.h"

#include "tools/listing/field_cleanup.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

std::string UniqueNames::take(const std::string& wanted) {
  std::string name = wanted;
  // The first free number wins: with "Harbor Lights" and "Harbor Lights (2)" both taken, the loop
  // tries (2) and settles on "Harbor Lights (3)".
  for (int number = 2; taken_.contains(fold_case(name)); ++number)
    name = wanted + " (" + std::to_string(number) + ")";
  taken_.insert(fold_case(name));
  return name;
}

std::string call_name(const Board& board, std::size_t index) {
  const std::string name = board.name.empty() ? "Unnamed board" : board.name;
  if (index == 0) return name;
  return name + " (" + call_label(board.services[index].protocol) + ")";
}

std::vector<Call> one_call_per_service(const std::vector<const Board*>& boards) {
  std::vector<Call> calls;
  UniqueNames names;
  for (const Board* board : boards) {
    if (board->services.empty()) {
      calls.push_back(Call{names.take(call_name(*board, 0)), Service{}, board});
      continue;
    }
    for (std::size_t i = 0; i < board->services.size(); ++i)
      calls.push_back(Call{names.take(call_name(*board, i)), board->services[i], board});
  }
  return calls;
}

}  // namespace bbsdir::tools
