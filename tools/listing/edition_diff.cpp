/*
 * Compares two editions of a board list. A Matcher pairs each new board with at most one old board
 * it continues: first by exact name, then by name without regard to case, then by a shared
 * address. diff_editions turns this pairing into changes. An unpaired new board is new, and an
 * unpaired old board is gone. A paired board under another name is renamed, and one under the same
 * name with differing fields is changed. The changes are then grouped by kind, and each group
 * keeps its edition's order.
 */
#include "tools/listing/edition_diff.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "tools/listing/field_cleanup.h"

namespace bbsdir::tools {

namespace {

// An address as the same board keeps it: host without regard to case and
// port, or a telephone number's digits.
std::string address_key(const Service& service) {
  // A modem number keeps only its digits, so "(01) 234" gives "tel:01234"; a host is folded, so
  // "BBS.Example.org" on port 23 gives "bbs.example.org:23".
  if (service.protocol == "modem") {
    std::string digits;
    for (char c : service.address)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return "tel:" + digits;
  }
  return fold_case(service.address) + ":" + std::to_string(service.port);
}

bool same_services(const std::vector<Service>& a, const std::vector<Service>& b) {
  // The comparison depends on order and ignores each service's check, so probe results never count
  // as a change; lists of different lengths always differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Service& x, const Service& y) {
    return x.protocol == y.protocol && x.address == y.address && x.port == y.port;
  });
}

std::vector<std::string> changed_fields(const Board& a, const Board& b) {
  // Fields are reported in this fixed order; name, menu_name, detail, country and new_this_edition
  // are not compared here.
  std::vector<std::string> fields;
  auto compare = [&](bool same, const char* name) {
    if (!same) fields.push_back(name);
  };
  compare(same_services(a.services, b.services), "services");
  compare(a.web == b.web, "web");
  compare(a.location == b.location, "location");
  compare(a.software == b.software, "software");
  compare(a.sysop == b.sysop, "sysop");
  compare(a.new_user_login == b.new_user_login, "new_user_login");
  compare(a.nodes == b.nodes, "nodes");
  compare(a.fee == b.fee, "fee");
  compare(a.networks == b.networks, "networks");
  compare(a.description == b.description, "description");
  compare(a.first_online == b.first_online, "first_online");
  compare(a.updated == b.updated, "updated");
  compare(a.verified == b.verified, "verified");
  return fields;
}

class Matcher {
 public:
  Matcher(const Listing& old_edition, const Listing& new_edition)
      : old_(old_edition.boards), new_(new_edition.boards), partner_(new_.size()) {}

  // partner()[i]: the old board that new board i continues, if any.
  const std::vector<std::optional<std::size_t>>& run() {
    // Exact names claim partners before folded ones: with old boards "DARK STAR" and "Dark Star"
    // and new boards "Dark Star" and "DARK STAR", folding first would pair them crosswise.
    // Addresses only pair boards that neither name pass paired.
    match_by_name(false);
    match_by_name(true);
    match_by_address();
    return partner_;
  }

 private:
  // Names as they are first, then without regard to case, so that two
  // boards whose names differ only in case each keep their own.
  void match_by_name(bool fold) {
    // Only old boards no earlier pass took are offered; equal keys keep their insertion order, so
    // duplicated names pair first with first.
    std::multimap<std::string, std::size_t> old_by_name;
    for (std::size_t i = 0; i < old_.size(); ++i)
      if (!taken_.contains(i)) old_by_name.emplace(name_key(old_[i], fold), i);
    for (std::size_t i = 0; i < new_.size(); ++i) {
      if (partner_[i]) continue;
      const auto found = old_by_name.find(name_key(new_[i], fold));
      if (found == old_by_name.end()) continue;
      take(i, found->second);
      // Erasing the matched entry keeps one old board from partnering two new ones within this
      // pass.
      old_by_name.erase(found);
    }
  }

  static std::string name_key(const Board& board, bool fold) {
    return fold ? fold_case(board.name) : board.name;
  }

  void match_by_address() {
    std::multimap<std::string, std::size_t> old_by_address;
    // An old board enters once for each of its services that has an address.
    for (std::size_t i = 0; i < old_.size(); ++i)
      if (!taken_.contains(i))
        for (const Service& service : old_[i].services)
          if (!service.address.empty()) old_by_address.emplace(address_key(service), i);
    for (std::size_t i = 0; i < new_.size(); ++i) {
      if (partner_[i]) continue;
      for (const Service& service : new_[i].services) {
        if (service.address.empty()) continue;  // no address says nothing of identity
        // Entries are never erased in this pass, so an old board already taken by an earlier new
        // board is skipped by checking taken_.
        const auto [first, last] = old_by_address.equal_range(address_key(service));
        const auto free = std::find_if(
            first, last, [&](const auto& entry) { return !taken_.contains(entry.second); });
        if (free == last) continue;
        take(i, free->second);
        // One shared address is enough; the rest of this new board's services are not looked at.
        break;
      }
    }
  }

  void take(std::size_t new_index, std::size_t old_index) {
    partner_[new_index] = old_index;
    taken_.insert(old_index);
  }

  // These are references to the listings' boards, so a Matcher must not outlive them;
  // diff_editions keeps it local.
  const std::vector<Board>& old_;
  const std::vector<Board>& new_;
  // One slot per new board, empty until a pass pairs it; taken_ holds the old indexes already
  // paired.
  std::vector<std::optional<std::size_t>> partner_;
  std::set<std::size_t> taken_;
};

}  // namespace

int EditionDiff::count(ChangeKind kind) const {
  return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                        [&](const BoardChange& c) { return c.kind == kind; }));
}

const char* change_kind_name(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kNew:
      return "new";
    case ChangeKind::kRenamed:
      return "renamed";
    case ChangeKind::kChanged:
      return "changed";
    case ChangeKind::kGone:
      return "gone";
  }
  // Reached only for a value outside the four named kinds.
  return "?";
}

EditionDiff diff_editions(const Listing& old_edition, const Listing& new_edition) {
  Matcher matcher(old_edition, new_edition);
  const auto& partner = matcher.run();
  EditionDiff diff;
  diff.old_boards = static_cast<int>(old_edition.boards.size());
  diff.new_boards = static_cast<int>(new_edition.boards.size());
  std::set<std::size_t> continued;
  for (std::size_t i = 0; i < new_edition.boards.size(); ++i) {
    const Board& board = new_edition.boards[i];
    if (!partner[i]) {
      // A new board's index is its place in the new edition.
      diff.changes.push_back(BoardChange{ChangeKind::kNew, board.name, "", {}, i});
      continue;
    }
    continued.insert(*partner[i]);
    const Board& before = old_edition.boards[*partner[i]];
    std::vector<std::string> fields = changed_fields(before, board);
    // A different name makes the board renamed even when no compared field differs; any differing
    // fields are still recorded.
    if (before.name != board.name) {
      diff.changes.push_back(
          BoardChange{ChangeKind::kRenamed, board.name, before.name, std::move(fields), i});
    } else if (!fields.empty()) {
      diff.changes.push_back(
          BoardChange{ChangeKind::kChanged, board.name, "", std::move(fields), i});
    } else {
      // Boards continued under the same name with no differing field are only counted, not listed.
      ++diff.unchanged;
    }
  }
  // Old boards that no new board continued are gone, and they carry their old-edition index.
  for (std::size_t i = 0; i < old_edition.boards.size(); ++i)
    if (!continued.contains(i))
      diff.changes.push_back(BoardChange{ChangeKind::kGone, old_edition.boards[i].name, "", {}, i});
  // Sorting by kind alone orders new, renamed, changed, gone as the enum declares them. The sort
  // is stable, so boards of one kind keep the order they were added in: new-edition order, and
  // old-edition order for gone.
  std::stable_sort(diff.changes.begin(), diff.changes.end(),
                   [](const BoardChange& a, const BoardChange& b) { return a.kind < b.kind; });
  return diff;
}

}  // namespace bbsdir::tools
