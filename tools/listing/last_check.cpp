/*
 * Judges a board by the checks of its services, counting a service as called only when its check's
 * checked date is not empty. outcome_rank orders outcomes, better compares two checks by that rank
 * and then by speed or recency, and best_check, board_software and answered_at_last_check build on
 * that. last_check_text joins the date from day_text with the outcome's wording for the detail
 * screen.
 */
#include "tools/listing/last_check.h"

#include <array>
#include <cctype>

namespace bbsdir::tools {

namespace {

// The order in which outcomes tell a reader the board is there: having
// answered first, then having taken the call at all.
int outcome_rank(const std::string& outcome) {
  // An outcome's index in this list is its rank, lower meaning better: "answered" is 0 and "not
  // checked" is 6.
  static constexpr std::array<const char*, 7> kOrder = {
      "answered", "closed", "refused", "no answer", "name not found", "error", "not checked"};
  for (std::size_t i = 0; i < kOrder.size(); ++i)
    if (outcome == kOrder[i]) return static_cast<int>(i);
  // Any other outcome, the empty one included, ranks 7, after every listed one.
  return static_cast<int>(kOrder.size());
}

bool better(const ServiceCheck& a, const ServiceCheck& b) {
  const int rank_a = outcome_rank(a.outcome), rank_b = outcome_rank(b.outcome);
  if (rank_a != rank_b) return rank_a < rank_b;
  // Between two answers the quicker wins, so 84 ms beats 120 ms.
  if (a.outcome == "answered") return a.connect_ms < b.connect_ms;
  // Otherwise the later last_answered wins. The strings compare as text, which orders yyyy-mm-dd
  // dates by day, and an empty date loses to any other.
  return a.last_answered > b.last_answered;
}

std::string outcome_text(const ServiceCheck& check) {
  if (check.outcome == "answered") return "answered in " + std::to_string(check.connect_ms) + " ms";
  if (check.outcome == "closed") return "closed at once";
  if (check.outcome == "error") return check.error.empty() ? "error" : "error: " + check.error;
  return check.outcome.empty() ? "no result" : check.outcome;
}

bool all_digits(const std::string& text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

bool was_checked(const Board& board) {
  for (const Service& service : board.services)
    if (!service.check.checked.empty()) return true;
  return false;
}

bool answered_at_last_check(const Board& board) {
  for (const Service& service : board.services)
    if (!service.check.checked.empty() && service.check.outcome == "answered") return true;
  return false;
}

const ServiceCheck* best_check(const Board& board) {
  const ServiceCheck* best = nullptr;
  // The first called service is taken and is replaced only by a strictly better one, so a tie
  // keeps the earlier service.
  for (const Service& service : board.services)
    if (!service.check.checked.empty() && (!best || better(service.check, *best)))
      best = &service.check;
  return best;
}

std::string board_software(const Board& board) {
  if (!board.software.empty()) return board.software;
  if (const ServiceCheck* best = best_check(board); best && !best->software.empty())
    return best->software;
  // This fallback reads every service in list order, called or not, and takes the first software
  // any check found.
  for (const Service& service : board.services)
    if (!service.check.software.empty()) return service.check.software;
  return "";
}

std::string last_check_text(const ServiceCheck& check) {
  const std::string day = day_text(check.checked);
  std::string text = (day.empty() ? "" : day + ": ") + outcome_text(check);
  // A last answered date is added only when the outcome is not an answer and the date parses.
  if (check.outcome != "answered")
    if (const std::string last = day_text(check.last_answered); !last.empty())
      text += " (last answered " + last + ")";
  return text;
}

std::string day_text(const std::string& date) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The ten-character length test comes first in the && chain, so all_digits never reads past a
  // short string; anything after the day must start with 'T'.
  const bool shaped = date.size() >= 10 && all_digits(date, 0, 4) && date[4] == '-' &&
                      all_digits(date, 5, 2) && date[7] == '-' && all_digits(date, 8, 2) &&
                      (date.size() == 10 || date[10] == 'T');
  if (!shaped) return "";
  const int month = std::stoi(date.substr(5, 2));
  const int day = std::stoi(date.substr(8, 2));
  // The digits were checked above, so stoi gets two digits each time. "2026-12-13T07:40:12Z" gives
  // month 12 and day 13, shown as "13 Dec 2026"; month 00 gives "".
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  return std::to_string(day) + " " + kMonths[static_cast<std::size_t>(month - 1)] + " " +
         date.substr(0, 4);
}

}  // namespace bbsdir::tools
