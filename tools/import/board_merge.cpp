#include "tools/import/board_merge.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "tools/listing/field_cleanup.h"
#include "tools/listing/protocols.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {

namespace {

std::string_view without_unique_suffix(std::string_view name) {
  while (!name.empty() && name.back() == ' ')
    name.remove_suffix(1);
  if (!name.ends_with(')')) return name;
  const std::size_t open = name.rfind('(');
  if (open == std::string_view::npos || open == 0) return name;
  const std::string inside = fold_case(name.substr(open + 1, name.size() - open - 2));
  const bool number = !inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (!number && !is_call_label(inside)) return name;
  name = name.substr(0, open);
  while (!name.empty() && name.back() == ' ')
    name.remove_suffix(1);
  return name.empty() ? std::string_view() : name;
}

// "Twin (2)" -> "Twin": the name a number was added to, to keep it unique.
std::string_view without_number(std::string_view name) {
  const std::string_view bare = without_unique_suffix(name);
  if (bare.size() == name.size() || bare.empty()) return name;
  const std::size_t open = name.rfind('(');
  const bool number =
      std::all_of(name.begin() + static_cast<long>(open) + 1, name.end() - 1,
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ' '; });
  return number ? bare : name;
}

// Names alike but for case in one list are two boards: the list tells them
// apart. (Across lists, a name written in another case is the same board.)
bool twins_by_case(const ImportedBoard& kept, const ImportedBoard& board) {
  return kept.input == board.input &&
         without_unique_suffix(kept.board.name) != without_unique_suffix(board.board.name);
}

std::vector<std::string> address_keys(const Board& board) {
  std::vector<std::string> keys;
  for (const Service& service : board.services)
    if (service.protocol != "modem" && !service.address.empty())
      keys.push_back(fold_case(service.address) + ":" + std::to_string(service.port));
  return keys;
}

void fill(std::string& into, const std::string& from) {
  if (into.empty()) into = from;
}

void latest(std::string& into, const std::string& from) {
  if (from > into) into = from;
}

void merge_into(ImportedBoard& into, const ImportedBoard& from) {
  Board& board = into.board;
  const Board& other = from.board;
  // Keep the name without a uniqueness suffix where one of them has it.
  if (without_unique_suffix(board.name).size() < board.name.size() &&
      without_unique_suffix(other.name).size() == other.name.size())
    board.name = other.name;
  for (const Service& service : other.services)
    add_service(board, service);
  fill(board.web, other.web);
  fill(board.location, other.location);
  fill(board.country, other.country);
  fill(board.software, other.software);
  fill(board.sysop, other.sysop);
  board.nodes = std::max(board.nodes, other.nodes);
  for (const std::string& network : other.networks)
    if (std::find(board.networks.begin(), board.networks.end(), network) == board.networks.end())
      board.networks.push_back(network);
  if (board.description.empty()) board.description = other.description;
  fill(board.first_online, other.first_online);
  latest(board.updated, other.updated);
  latest(board.verified, other.verified);
  fill(board.fee, other.fee);
}

}  // namespace

std::string name_key(std::string_view name) {
  return fold_case(without_unique_suffix(name));
}

MergeOutcome merge_boards(std::vector<ImportedBoard> boards, bool dedupe,
                          Diagnostics& diagnostics) {
  MergeOutcome outcome;
  outcome.boards.reserve(boards.size());
  std::unordered_map<std::string, std::size_t> by_name, by_address;
  for (ImportedBoard& board : boards) {
    const std::string name = name_key(board.board.name);
    const std::vector<std::string> addresses = address_keys(board.board);
    std::size_t match = SIZE_MAX;
    const char* how = "name";
    const auto found = by_name.find(name);
    const bool case_twin =
        found != by_name.end() && twins_by_case(outcome.boards[found->second], board);
    // A numbered name an export gave a case twin ("twin (2)") is taken back
    // to the name it stood for.
    if (case_twin) board.board.name = std::string(without_number(board.board.name));
    if (found != by_name.end() && !case_twin) {
      match = found->second;
    } else {
      for (const std::string& address : addresses) {
        if (const auto found = by_address.find(address); found != by_address.end()) {
          match = found->second;
          how = "address and port";
          break;
        }
      }
    }
    if (match != SIZE_MAX) {
      ImportedBoard& kept = outcome.boards[match];
      if (kept.input != board.input || dedupe) {
        merge_into(kept, board);
        ++outcome.merged;
        for (const std::string& address : address_keys(kept.board))
          by_address.try_emplace(address, match);
        continue;
      }
      ++outcome.duplicates;
      diagnostics.warning(board.where, "the same board (by " + std::string(how) + ") as " +
                                           kept.where + "; both kept (--dedupe merges them)");
      outcome.boards.push_back(std::move(board));
      continue;
    }
    const std::size_t index = outcome.boards.size();
    by_name.try_emplace(name, index);
    for (const std::string& address : addresses)
      by_address.try_emplace(address, index);
    outcome.boards.push_back(std::move(board));
  }
  return outcome;
}

}  // namespace bbsdir::tools
