/*
 * Reads the facets a board can be selected by from its structured fields. facet_values is the one
 * entry that turns a board and a facet into display labels, and it dispatches to helpers for
 * sizes, freshness, networks found in descriptions and topics. It ends every path with add_unique,
 * which drops empty and case-duplicate labels. The remaining functions map facet names, headings
 * and "Other" labels both ways. software_family and value_key decide when two software fields are
 * one option.
 */
#include "tools/composer/facets.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "tools/listing/field_cleanup.h"
#include "tools/listing/last_check.h"
#include "tools/listing/place_areas.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

namespace {

bool has_digit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "v1.2", "1.2", "2.00a", "/2": a version, where the family ends.
bool is_version(std::string_view word) {
  // The word is folded first, so "V1.2" counts like "v1.2". A "v" followed by a digit, a leading
  // "/" or "(", or a leading digit marks a version. "2.00a" is one, "X1" is not, and "64" and
  // "128" are exceptions.
  std::string folded = fold_case(word);
  if (folded.starts_with("v") && folded.size() > 1 &&
      std::isdigit(static_cast<unsigned char>(folded[1])))
    return true;
  if (folded.starts_with("/") || folded.starts_with("(")) return true;
  // The Commodore model a package is named for is no version: "Color 64".
  if (folded == "64" || folded == "128") return false;
  return has_digit(folded) && std::isdigit(static_cast<unsigned char>(folded[0]));
}

std::string size_label(int nodes) {
  // No node count, 0 or less, gives "", which add_unique drops, so such a board has no size value.
  if (nodes <= 0) return "";
  if (nodes == 1) return "1 node";
  if (nodes < 10) return "2 to 9 nodes";
  if (nodes < 100) return "10 to 99 nodes";
  return "100 nodes or more";
}

// Days since 1970-01-01 of a date as normalize_date writes it (yyyy-mm-dd).
int day_number(const std::string& date) {
  // The fixed offsets 0, 5 and 8 rely on the exact yyyy-mm-dd layout; the caller checks only the
  // length.
  const std::chrono::year_month_day day{
      std::chrono::year{std::stoi(date.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(std::stoi(date.substr(5, 2)))},
      std::chrono::day{static_cast<unsigned>(std::stoi(date.substr(8, 2)))}};
  return static_cast<int>(std::chrono::sys_days{day}.time_since_epoch().count());
}

std::string freshness_label(const Board& board, const std::string& today) {
  // Of updated and verified, the later date is used; a missing one is "" and loses to any date.
  const std::string last = std::max(board.updated, board.verified);
  if (last.size() != 10 || today.size() != 10) return "";
  // For example, 400 days since the last date gives "Checked 1 to 2 years ago". The 1826 limit is
  // five years of 365 days plus one.
  const int days = day_number(today) - day_number(last);
  if (days <= 365) return "Checked within a year";
  if (days <= 730) return "Checked 1 to 2 years ago";
  if (days <= 1826) return "Checked 2 to 5 years ago";
  return "Checked over 5 years ago";
}

bool is_word_char(char c) {
  // Bytes with the high bit set count as word characters, so a UTF-8 letter never splits a word.
  return std::isalnum(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80);
}

// Network names written in descriptions: "FidoNet", "fsxNet", "Dovenet".
std::vector<std::string> networks_in(const std::string& text) {
  // These are common words ending in "net" that are not networks; they are compared after folding.
  static const char* const kNotNetworks[] = {
      "internet", "telnet", "ethernet", "cabinet", "planet",   "magnet", "bonnet", "hornet",
      "sonnet",   "garnet", "cornet",   "bayonet", "intranet", "subnet", "dotnet"};
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !is_word_char(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && is_word_char(text[i]))
      ++i;
    const std::string word = text.substr(start, i - start);
    // Words under five characters are skipped. When the text ends on separators, the last word is
    // empty, is skipped here, and the loop ends.
    if (word.size() < 5) continue;
    const std::string folded = fold_case(word);
    if (!folded.ends_with("net")) continue;
    // The word needs a capital "N" in its ending or a capital first letter: "fsxNet" and "Dovenet"
    // pass, "planet" and "subnet" do not, and "Planet" is caught by the list.
    const bool capital_net = word[word.size() - 3] == 'N';
    const bool capital_first = std::isupper(static_cast<unsigned char>(word[0]));
    if (!capital_net && !capital_first) continue;
    if (std::find_if(std::begin(kNotNetworks), std::end(kNotNetworks),
                     [&](const char* no) { return folded == no; }) != std::end(kNotNetworks))
      continue;
    found.push_back(word);
  }
  return found;
}

// The name and description, folded, where topics are looked for; with the
// software too for platforms, since a package can be made for one.
std::string topic_text(const Board& board, bool with_software) {
  std::string text = board.name + " ";
  for (const std::string& line : board.description)
    text += line + " ";
  if (with_software) text += board.software;
  return fold_case(text);
}

void add_unique(std::vector<std::string>& values, std::string value) {
  // Empty labels are dropped, and a label equal to an earlier one after folding is dropped too, so
  // the first spelling seen is kept.
  if (value.empty()) return;
  const std::string folded = fold_case(value);
  for (const std::string& existing : values)
    if (fold_case(existing) == folded) return;
  values.push_back(std::move(value));
}

}  // namespace

std::optional<Facet> parse_facet(std::string_view name) {
  // Matching ignores case, and the synonyms map onto one facet. Any other name gives nullopt.
  const std::string folded = fold_case(name);
  if (folded == "none") return Facet::kNone;
  if (folded == "region" || folded == "country") return Facet::kRegion;
  if (folded == "software") return Facet::kSoftware;
  if (folded == "connection") return Facet::kConnection;
  if (folded == "size" || folded == "nodes") return Facet::kSize;
  if (folded == "freshness") return Facet::kFreshness;
  if (folded == "fee") return Facet::kFee;
  if (folded == "networks") return Facet::kNetworks;
  if (folded == "interests") return Facet::kInterests;
  if (folded == "place" || folded == "state") return Facet::kPlace;
  if (folded == "platforms" || folded == "platform") return Facet::kPlatforms;
  return std::nullopt;
}

std::string facet_name(Facet facet) {
  switch (facet) {
    case Facet::kNone:
      return "none";
    case Facet::kRegion:
      return "region";
    case Facet::kSoftware:
      return "software";
    case Facet::kConnection:
      return "connection";
    case Facet::kSize:
      return "size";
    case Facet::kFreshness:
      return "freshness";
    case Facet::kFee:
      return "fee";
    case Facet::kNetworks:
      return "networks";
    case Facet::kInterests:
      return "interests";
    case Facet::kPlace:
      return "place";
    case Facet::kPlatforms:
      return "platforms";
  }
  // Reached only for a value outside the enum's named members.
  return "?";
}

std::string facet_title(Facet facet) {
  switch (facet) {
    case Facet::kRegion:
      return "Country";
    case Facet::kSoftware:
      return "Software";
    case Facet::kConnection:
      return "Connection";
    case Facet::kSize:
      return "Size";
    case Facet::kFreshness:
      return "Entry last checked";
    case Facet::kFee:
      return "Access";
    case Facet::kNetworks:
      return "Networks";
    case Facet::kInterests:
      return "Interests";
    case Facet::kPlace:
      return "Place";
    case Facet::kPlatforms:
      return "Platforms";
    case Facet::kNone:
      return "";
  }
  return "";
}

std::string other_label(Facet facet) {
  switch (facet) {
    case Facet::kRegion:
      return "Other countries";
    case Facet::kSoftware:
      return "Other software";
    case Facet::kConnection:
      return "Other connections";
    case Facet::kNetworks:
      return "Other networks";
    case Facet::kInterests:
      return "Other interests";
    case Facet::kPlace:
      return "All other countries";
    case Facet::kPlatforms:
      return "Other platforms";
    // kNone and the ordered facets land here.
    default:
      return "Other";
  }
}

bool is_ordered(Facet facet) {
  return facet == Facet::kSize || facet == Facet::kFreshness || facet == Facet::kFee;
}

std::vector<std::string> ordered_values(Facet facet) {
  switch (facet) {
    case Facet::kSize:
      return {"1 node", "2 to 9 nodes", "10 to 99 nodes", "100 nodes or more"};
    case Facet::kFreshness:
      return {"Checked within a year", "Checked 1 to 2 years ago", "Checked 2 to 5 years ago",
              "Checked over 5 years ago"};
    case Facet::kFee:
      return {"No fee to call", "Fee to call"};
    default:
      return {};
  }
}

std::vector<std::string> facet_values(const ImportedBoard& imported, Facet facet,
                                      const FacetContext& context) {
  const Board& board = imported.board;
  std::vector<std::string> values;
  switch (facet) {
    case Facet::kNone:
      break;
    case Facet::kRegion:
      add_unique(values, board.country);
      break;
    case Facet::kSoftware:
      add_unique(values, software_family(board_software(board)));
      break;
    case Facet::kConnection:
      // There is one value per service protocol, so a board with two telnet services still gets
      // one "telnet"-style label.
      for (const Service& service : board.services)
        add_unique(values, connection_label(service.protocol));
      break;
    case Facet::kSize:
      add_unique(values, size_label(board.nodes));
      break;
    case Facet::kFreshness:
      add_unique(values, freshness_label(board, context.today));
      break;
    case Facet::kFee:
      // Only the exact values "free" and "fee" give a label; anything else gives "", which is
      // dropped.
      add_unique(values, imported.board.fee == "free"  ? "No fee to call"
                         : imported.board.fee == "fee" ? "Fee to call"
                                                       : "");
      break;
    case Facet::kNetworks:
      // The network field comes first, so its spelling wins over a differently cased match found
      // in the description.
      for (const std::string& network : board.networks)
        add_unique(values, network);
      for (const std::string& line : board.description)
        for (std::string& network : networks_in(line))
          add_unique(values, std::move(network));
      break;
    case Facet::kInterests:
      for (std::string& label : topics_in(topic_text(board, false), context.interests))
        add_unique(values, std::move(label));
      break;
    case Facet::kPlatforms:
      for (std::string& label : topics_in(topic_text(board, true), context.platforms))
        add_unique(values, std::move(label));
      break;
    case Facet::kPlace:
      // Boards in countries that have areas get no value here.
      if (!country_has_areas(board.country)) add_unique(values, board.country);
      break;
  }
  return values;
}

std::string software_family(std::string_view software) {
  std::string family;
  std::string word;
  int words = 0;
  // A word is taken unless it is a version or two words are already taken. For example, "Mystic
  // BBS v1.12 A47" gives "Mystic BBS", and "Synchronet 3.19b" gives "Synchronet".
  auto take = [&]() -> bool {
    if (word.empty()) return true;
    if (is_version(word) || words == 2) return false;
    family += (family.empty() ? "" : " ") + word;
    ++words;
    word.clear();
    return true;
  };
  for (char c : clean_text(software)) {
    if (c == ' ' || c == ',' || c == ';') {
      if (!take()) break;
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  // This handles the last word, which has no separator after it. After a break the pending word is
  // the one refused, so it is refused again here.
  take();
  // The same family written in two cases counts once.
  if (!family.empty() && std::islower(static_cast<unsigned char>(family[0])))
    family[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(family[0])));
  return family;
}

std::string value_key(Facet facet, std::string_view value) {
  std::string key = fold_case(value);
  // Example: "Mystic BBS" and "mystic" both give the key "mystic". The trailing " bbs" is stripped
  // only for software.
  if (facet == Facet::kSoftware && key.ends_with(" bbs")) key.resize(key.size() - 4);
  return key;
}

}  // namespace bbsdir::tools
