#include "tools/import/board_merge.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "tools/listing/field_cleanup.h"
#include "tools/listing/protocols.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

bool is_number(std::string_view text) {
  return !trimmed(text).empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == ' ';
  });
}

// "SSH", "telnet", "Dial-up", "SSHNA": a known protocol, as lists tag a name
// with the way an entry calls the board.
bool is_service_tag(std::string_view text) {
  const std::string folded = fold_case(trimmed(text));
  if (folded.empty()) return false;
  return is_call_label(folded) || is_call_label(fold_case(call_label(protocol_name(folded))));
}

// A name's trailing "(...)", "[...]" or " - ..." part: where it starts and
// what it holds. `start` is npos for a name without one.
struct TrailingPart {
  std::size_t start = std::string_view::npos;
  std::string_view inside;
  bool parenthesised = false;
};

TrailingPart trailing_part(std::string_view name) {
  TrailingPart part;
  if (name.ends_with(')') || name.ends_with(']')) {
    const std::size_t open = name.rfind(name.back() == ')' ? '(' : '[');
    if (open == std::string_view::npos || open == 0) return part;
    part.start = open;
    part.inside = name.substr(open + 1, name.size() - open - 2);
    part.parenthesised = name.back() == ')';
    return part;
  }
  for (std::string_view dash : {" - ", " \u2013 ", " \u2014 "}) {
    const std::size_t at = name.rfind(dash);
    if (at != std::string_view::npos && at > 0) {
      part.start = at;
      part.inside = name.substr(at + dash.size());
      return part;
    }
  }
  return part;
}

// `name` without a trailing service tag or "(N)": the name the list gave
// the board itself.
std::string_view without_unique_suffix(std::string_view name) {
  name = trimmed(name);
  const TrailingPart part = trailing_part(name);
  if (part.start == std::string_view::npos) return name;
  if (!is_service_tag(part.inside) && !(part.parenthesised && is_number(part.inside))) return name;
  const std::string_view bare = trimmed(name.substr(0, part.start));
  return bare.empty() ? name : bare;
}

// "Twin (2)" -> "Twin": the name a number was added to, to keep it unique.
std::string_view without_number(std::string_view name) {
  const TrailingPart part = trailing_part(trimmed(name));
  if (!part.parenthesised || !is_number(part.inside)) return name;
  return without_unique_suffix(name);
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

// The hosts a board is called at, whatever the port; a telephone number by
// its digits.
std::vector<std::string> host_keys(const Board& board) {
  std::vector<std::string> keys;
  for (const Service& service : board.services) {
    if (service.address.empty()) continue;
    if (service.protocol != "modem") {
      keys.push_back(fold_case(service.address));
      continue;
    }
    std::string digits = "tel:";
    for (char c : service.address)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    keys.push_back(digits);
  }
  return keys;
}

bool share_a_host(const Board& a, const Board& b) {
  const std::vector<std::string> hosts = host_keys(a);
  for (const std::string& host : host_keys(b))
    if (std::find(hosts.begin(), hosts.end(), host) != hosts.end()) return true;
  return false;
}

// The newest date each input gives its boards: the later list's address is
// the one to call first.
std::unordered_map<int, std::string> list_dates(const std::vector<ImportedBoard>& boards) {
  std::unordered_map<int, std::string> dates;
  for (const ImportedBoard& board : boards) {
    std::string& date = dates[board.input];
    date = std::max({date, board.board.updated, board.board.verified});
  }
  return dates;
}

void fill(std::string& into, const std::string& from) {
  if (into.empty()) into = from;
}

void latest(std::string& into, const std::string& from) {
  if (from > into) into = from;
}

// `from` folded into `into`; with `from_first`, `from`'s services come first
// and its fields win.
void merge_into(Board& into, Board from, bool from_first) {
  if (from_first) std::swap(into, from);
  Board& board = into;
  const Board& other = from;
  // Keep the name without a service tag or number where one of them has it.
  if (without_unique_suffix(board.name).size() < trimmed(board.name).size() &&
      without_unique_suffix(other.name).size() == trimmed(other.name).size())
    board.name = other.name;
  for (const Service& service : other.services)
    add_service(board, service);
  fill(board.web, other.web);
  fill(board.location, other.location);
  fill(board.country, other.country);
  fill(board.software, other.software);
  fill(board.sysop, other.sysop);
  fill(board.new_user_login, other.new_user_login);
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

enum class Likeness { kNone, kTwin, kNamesake };

struct Match {
  std::size_t index = SIZE_MAX;
  Likeness likeness = Likeness::kNone;
};

class Merger {
 public:
  Merger(const MergeOptions& options, std::unordered_map<int, std::string> dates,
         Diagnostics& diagnostics)
      : options_(options), dates_(std::move(dates)), diagnostics_(diagnostics) {}

  void add(ImportedBoard board) {
    const std::string name = name_key(board.board.name);
    const Match match = find(name, board);
    if (match.likeness == Likeness::kNone) return keep(name, std::move(board));
    const ImportedBoard& kept = outcome_.boards[match.index];
    const bool one_input = kept.input == board.input;
    if (match.likeness == Likeness::kTwin && one_input && options_.keep_twins) {
      ++outcome_.twins_kept;
      return keep(name, std::move(board));
    }
    if (match.likeness == Likeness::kNamesake && !(one_input && options_.dedupe)) {
      if (one_input) {
        ++outcome_.duplicates;
        diagnostics_.warning(board.where, "the same name as " + kept.where +
                                              " at another host; both kept (--dedupe merges them)");
      }
      return keep(name, std::move(board));
    }
    merge(match.index, std::move(board));
  }

  MergeOutcome take() { return std::move(outcome_); }

 private:
  // A twin by name and host, else by address and port, else a namesake. A
  // numbered name an export gave a case twin ("twin (2)") is taken back to
  // the name it stood for.
  Match find(const std::string& name, ImportedBoard& board) {
    Match match;
    if (const auto found = by_name_.find(name); found != by_name_.end()) {
      for (std::size_t index : found->second) {
        const ImportedBoard& kept = outcome_.boards[index];
        if (twins_by_case(kept, board)) {
          board.board.name = std::string(without_number(board.board.name));
          continue;
        }
        if (share_a_host(kept.board, board.board)) return {index, Likeness::kTwin};
        if (match.likeness == Likeness::kNone) match = {index, Likeness::kNamesake};
      }
    }
    for (const std::string& address : address_keys(board.board))
      if (const auto found = by_address_.find(address); found != by_address_.end())
        return {found->second, Likeness::kTwin};
    return match;
  }

  void keep(const std::string& name, ImportedBoard board) {
    const std::size_t index = outcome_.boards.size();
    by_name_[name].push_back(index);
    for (const std::string& address : address_keys(board.board))
      by_address_.try_emplace(address, index);
    newest_.push_back(dates_[board.input]);
    outcome_.boards.push_back(std::move(board));
  }

  void merge(std::size_t index, ImportedBoard board) {
    // A twin by address may bring a name of its own: it finds the board too.
    std::vector<std::size_t>& named = by_name_[name_key(board.board.name)];
    if (std::find(named.begin(), named.end(), index) == named.end()) named.push_back(index);
    const std::string& date = dates_[board.input];
    const bool newer = date > newest_[index];
    if (newer) newest_[index] = date;
    ImportedBoard& kept = outcome_.boards[index];
    merge_into(kept.board, std::move(board.board), newer);
    ++outcome_.merged;
    for (const std::string& address : address_keys(kept.board))
      by_address_.try_emplace(address, index);
  }

  const MergeOptions& options_;
  std::unordered_map<int, std::string> dates_;
  Diagnostics& diagnostics_;
  MergeOutcome outcome_;
  std::vector<std::string> newest_;  // by kept board: the newest date of its inputs
  std::unordered_map<std::string, std::vector<std::size_t>> by_name_;
  std::unordered_map<std::string, std::size_t> by_address_;
};

}  // namespace

std::string name_key(std::string_view name) {
  return fold_case(without_unique_suffix(name));
}

MergeOutcome merge_boards(std::vector<ImportedBoard> boards, const MergeOptions& options,
                          Diagnostics& diagnostics) {
  Merger merger(options, list_dates(boards), diagnostics);
  for (ImportedBoard& board : boards)
    merger.add(std::move(board));
  return merger.take();
}

}  // namespace bbsdir::tools
