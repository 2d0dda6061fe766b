// A small source tree as `import` leaves it (pages, boards.txt and
// boards.json), for the commands that read one: five invented boards with
// every kind of service and the names that trouble phone books (a comma
// and quotes, brackets, two names equal but for case, an IPv6 address).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tools/listing/board.h"
#include "tools/listing/listing_json.h"
#include "tools_test_support.h"

namespace bbsdir::testing {

// Page 0: Europe (bit 0), Americas (bit 1) in the region group; Mystic (bit
// 10), Synchronet (bit 11) in the software group. Page 1: FidoNet, fsxNet.
// Page 2: Games.
inline std::map<std::string, std::string> imported_tree_pages() {
  return {
      {"pages/select.0.txt",
       "text 24 2 Page 1 of 3\n--options--\noption 5 1 Europe\noption 6 2 Americas\n"
       "--options--\noption 5 1024 Mystic\noption 6 2048 Synchronet\n"},
      {"pages/select.1.txt", "--options--\noption 5 1 FidoNet\n--options--\noption 5 2 fsxNet\n"},
      {"pages/select.2.txt", "--options--\noption 5 1 Games\n"},
  };
}

inline tools::Listing imported_tree_listing() {
  using tools::Board;
  Board harbor;
  harbor.name = "Harbor Lights, the \"original\"";
  harbor.services = {{"telnet", "bbs.example.org", 23},
                     {"ssh", "bbs.example.org", 2222},
                     {"modem", "555-0100", 0}};
  harbor.web = "https://bbs.example.org/";
  harbor.location = "Bergen, , Norway";
  harbor.country = "Norway";
  harbor.software = "Mystic BBS";
  harbor.sysop = "Ann Example";
  harbor.nodes = 4;
  harbor.networks = {"FidoNet"};
  harbor.description = {"Doors and files,", "since 1994."};
  harbor.first_online = "1994-03-01";
  harbor.updated = "2026-11-30";
  harbor.verified = "2026-12-01";
  Board mesa;
  mesa.name = "Mesa Verde";
  mesa.services = {{"rlogin", "192.0.2.7", 513}, {"telnet", "mesa.example.net", 2323}};
  mesa.software = "Synchronet";
  Board twin;
  twin.name = "Twin";
  twin.services = {{"telnet", "twin.example.com", 23}};
  Board twin_lower;
  twin_lower.name = "twin";
  twin_lower.services = {{"ssh", "2001:db8::5", 22}};
  Board cafe;
  cafe.name = "Café ]Bracket[";
  cafe.services = {{"telnets", "cafe.example.org", 992}};
  return tools::Listing{"2026-12-01", {harbor, mesa, twin, twin_lower, cafe}};
}

// Writes the tree under `root`.
inline void write_imported_tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> files = imported_tree_pages();
  files["boards.txt"] =
      "- | Harbor Lights  | Europe, Mystic, FidoNet\n"
      "- | Mesa Verde     | Americas, Synchronet, Games\n"
      "- | Twin           | Europe, Synchronet\n"
      "- | twin           | Americas, Mystic, fsxNet\n"
      "- | Café ]Bracket[ | Europe, Mystic, Games\n";
  files["boards.json"] = tools::write_listing(imported_tree_listing());
  write_tree(root, files);
}

}  // namespace bbsdir::testing
