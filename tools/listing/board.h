// The structured fields of every board of a directory, as `import` found
// them in the lists it read. The source tree keeps them in one readable file,
// boards.json, beside boards.txt, so that the commands that need more than a
// board's menu name (export, diff, the web edition) never parse detail texts.
//
// boards.json:
//   { "format": "bbsdir-listing 1",
//     "edition": "2026-12-01",             // the list's date, "" when unknown
//     "title": "Winter 2026",              // import --title; left out when none
//     "gone": 3,                           // import --previous: boards gone since; left out
//                                          // when no edition was compared
//     "boards": [ { ...one Board... } ] }  // in the order of boards.txt
// Every field of Board is written under its own name; a field that is empty
// (or 0) may be left out, and a reader takes a missing field as empty.
//
// The structured board list (tools/listing) owns boards.json, the board
// fields and their tidying, the protocol table, services and the comparison
// of two editions. Import, export, diff and the web edition stand on it and
// never on each other.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/compiler/listing_name.h"

namespace bbsdir::tools {

// What the last `probe` found when it called one service. Empty (checked
// == "") for a service never called.
struct ServiceCheck {
  std::string checked;  // when, in UTC: "2026-12-13T07:40:12Z"
  // "answered", "refused", "no answer", "name not found", "closed" (closed at
  // once), "error" (see `error`) or "not checked" (dial-up).
  std::string outcome;
  std::string error;          // the error's text, for "error"
  int connect_ms = 0;         // time to connect, for a service that connected
  std::string last_answered;  // yyyy-mm-dd of the last check it answered; kept across checks
  std::string software;       // the board software its login screen or banner names
  // The login screen it sent, as a CP437 ANSI file of the source tree
  // (a path relative to the tree), or "" when it sent none.
  std::string login_screen;
};

// One way to call a board.
struct Service {
  Service() = default;
  Service(std::string protocol_name, std::string where, int port_number)
      : protocol(std::move(protocol_name)), address(std::move(where)), port(port_number) {}

  // Lower case: "telnet", "ssh", "rlogin", "telnets", "raw", "modem" (the
  // address is then a telephone number) or another protocol's own name.
  std::string protocol;
  std::string address;  // host name or IP address, or the telephone number
  int port = 0;         // 0 where the protocol has none (modem)
  ServiceCheck check;
};

struct Board {
  std::string name;       // the full name, UTF-8
  std::string menu_name;  // the name in the menu, as written in boards.txt (UTF-8)
  std::string detail;     // the detail text's name in boards.txt ("" for none)
  std::vector<Service> services;
  std::string web;
  std::string location;  // as the list writes it: "City, State, Country"
  std::string country;
  std::string software;
  std::string sysop;
  // What a new user types at the login prompt ("NEW"), where the list says.
  std::string new_user_login;
  int nodes = 0;    // 0 when unknown
  std::string fee;  // "free", "fee" or "" (only a few lists say)
  std::vector<std::string> networks;
  std::vector<std::string> description;  // lines, UTF-8
  std::string first_online;              // dates as yyyy-mm-dd where the list gives one
  std::string updated;
  std::string verified;
  // New this edition, against the edition import --previous compared it
  // with ("new": true); kept so that a recomposed tree offers the same news.
  bool new_this_edition = false;
};

struct Listing {
  std::string edition;
  std::vector<Board> boards;
  std::string title{};  // the edition's name on the screens (import --title); "" for none
  // Boards gone since the edition import --previous compared this one with;
  // -1 when none was compared (then no board is new either).
  int gone = -1;
};

inline constexpr const char* kListingFormat = "bbsdir-listing 1";

}  // namespace bbsdir::tools
