// The board fields every list reader makes one way: dates as the calendar
// has them, protocols by one table, and a service from a list's protocol,
// address and port fields.
#include <gtest/gtest.h>

#include "tools/import/board_merge.h"
#include "tools/listing/field_cleanup.h"
#include "tools/listing/protocols.h"
#include "tools/listing/services.h"

namespace bbsdir::tools {
namespace {

// normalize_date accepts year-first dates with dashes or slashes, a trailing time, month/day/year
// without leading zeros, and surrounding spaces, and gives all of them as YYYY-MM-DD. It returns
// "" for days the calendar lacks, a missing day, mixed separators, day.month.year, and the years
// 1969 and 3000.
TEST(BoardFields, DatesAreDaysTheCalendarHas) {
  const struct {
    const char* text;
    const char* date;
  } cases[] = {
      {"2026-11-30", "2026-11-30"},
      {"2026-11-30T10:00:00Z", "2026-11-30"},
      {"2026/11/30", "2026-11-30"},
      {"11/30/2026", "2026-11-30"},
      {"1/2/2026", "2026-01-02"},
      {" 2026-11-30 ", "2026-11-30"},
      {"2024-02-29", "2024-02-29"},  // a leap year
      {"2/29/2024", "2024-02-29"},
      {"2000-02-29", "2000-02-29"},  // divisible by 400
      {"2026-02-31", ""},
      {"2025-02-29", ""},
      {"2100-02-29", ""},  // divisible by 100, not by 400
      {"11/31/2026", ""},
      {"2026-04-31", ""},
      {"2026-13-01", ""},
      {"2026-00-10", ""},
      {"2026-01-00", ""},
      {"1969-12-31", ""},
      {"3000-01-01", ""},
      {"2026-11", ""},
      {"2026-11/30", ""},
      {"30.11.2026", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalize_date(c.text), c.date) << c.text;
}

// protocol_name trims, ignores case, and maps aliases and an empty field to one name; default_port
// gives 0 to names with no port listed here.
TEST(BoardFields, ProtocolsByTheirNamesAndAliases) {
  const struct {
    const char* written;
    const char* name;
    int port;
  } cases[] = {
      {"Telnet", "telnet", 23},
      {"", "telnet", 23},
      {"SSHNA", "ssh", 22},
      {"RLoginReversed", "rlogin", 513},
      {"Telnet/TLS", "telnets", 992},
      {"tls", "telnets", 992},
      {"Raw", "raw", 0},
      {"Dial-up", "modem", 0},
      {" serial ", "modem", 0},
      {"Gopher", "gopher", 0},
      {"socket", "socket", 0},  // only a method name of the [entry] phone books
  };
  for (const auto& c : cases) {
    EXPECT_EQ(protocol_name(c.written), c.name) << c.written;
    EXPECT_EQ(default_port(protocol_name(c.written)), c.port) << c.written;
  }
  // Only protocol_of_method turns "SOCKET" into raw; protocol_name keeps "socket" as it is.
  EXPECT_EQ(protocol_of_method("SOCKET"), "raw");
  EXPECT_EQ(protocol_of_method("TELNETS"), "telnets");
  EXPECT_EQ(protocol_of_method("Gopher"), "gopher");
}

TEST(BoardFields, EachPlaceNamesAProtocolItsOwnWay) {
  const struct {
    const char* protocol;
    const char* call;
    const char* directory;
    const char* method;
    const char* connection;
    const char* detail;
  } cases[] = {
      {"telnet", "Telnet", "Telnet", "TELNET", "Telnet", "Telnet"},
      {"telnets", "TelnetS", "TelnetS", "TELNETS", "Telnet over TLS", "Telnet over TLS"},
      {"raw", "Raw", "Raw", "SOCKET", "Raw TCP", "Raw TCP"},
      {"modem", "Dial-up", "Modem", "MODEM", "Dial-up", "Telephone"},
      {"https", "https", "https", "HTTPS", "Web", "Https"},
      {"gopher", "gopher", "gopher", "GOPHER", "Gopher", "Gopher"},
  };
  // One protocol is spelt differently in each place: modem is "Dial-up" as a call label, "Modem"
  // as a directory type, "MODEM" as a method and "Telephone" in detail.
  for (const auto& c : cases) {
    EXPECT_EQ(call_label(c.protocol), c.call) << c.protocol;
    EXPECT_EQ(directory_type(c.protocol), c.directory) << c.protocol;
    EXPECT_EQ(phone_book_method(c.protocol), c.method) << c.protocol;
    EXPECT_EQ(connection_label(c.protocol), c.connection) << c.protocol;
    EXPECT_EQ(detail_label(c.protocol), c.detail) << c.protocol;
  }
}

TEST(BoardFields, ServiceFromAListsFields) {
  const struct {
    const char* protocol;
    const char* address;
    const char* port;
    Service service;
  } cases[] = {
      {"telnet", "bbs.example.org", "", {"telnet", "bbs.example.org", 23}},
      {"telnet", "bbs.example.org", " 2323 ", {"telnet", "bbs.example.org", 2323}},
      {"telnet", "telnet://bbs.example.org:6400/", "23", {"telnet", "bbs.example.org", 6400}},
      {"SSHNA", "sysop@bbs.example.org", "", {"ssh", "bbs.example.org", 22}},
      {"rlogin", "[2001:db8::1]:513", "", {"rlogin", "2001:db8::1", 513}},
      {"raw", "2001:db8::2", "7000", {"raw", "2001:db8::2", 7000}},
      {"telnet", "bbs.example.org", "70000", {"telnet", "bbs.example.org", 23}},
      {"gopher", "gopher.example.org", "", {"gopher", "gopher.example.org", 0}},
      {"Dial-up", " +1 (555)  010-2000 ", "23", {"modem", "+1 (555) 010-2000", 0}},
      {"telnet", " ", "23", {"telnet", "", 23}},
  };
  // A port inside the address wins over the port field, so the URL with 6400 beats "23". A user
  // name and IPv6 brackets are dropped, and port 70000 falls back to the default 23. A modem
  // number has its spaces trimmed and collapsed and gets port 0, and a blank address becomes "".
  for (const auto& c : cases) {
    const Service service = make_service(c.protocol, c.address, c.port);
    EXPECT_EQ(service.protocol, c.service.protocol) << c.address;
    EXPECT_EQ(service.address, c.service.address) << c.address;
    EXPECT_EQ(service.port, c.service.port) << c.address;
  }
  Board board;
  add_service(board, make_service("telnet", " ", "23"));
  add_service(board, make_service("telnet", "BBS.example.org"));
  add_service(board, make_service("telnet", "bbs.example.org:23"));
  // add_service skips the blank address, and it matches hosts regardless of case and matches the
  // default port against an explicit :23, so only one service is added.
  EXPECT_EQ(board.services.size(), 1u);  // no address, then the same service twice
}

// The names a phone book export gives a board's further calls read back as
// the board's own name.
TEST(BoardFields, CallLabelsLeaveTheBoardsName) {
  // name_key folds case and removes a trailing protocol tag in parentheses, in brackets, or after
  // a dash or en dash, and it also removes a number in parentheses.
  for (const char* name :
       {"Harbor Lights (SSH)", "Harbor Lights (TelnetS)", "Harbor Lights (Raw)",
        "Harbor Lights (Dial-up)", "Harbor Lights (2)", "harbor lights", "Harbor Lights [SSH]",
        "Harbor Lights - telnet", "Harbor Lights (SSHNA)", "Harbor Lights \u2013 RLogin"})
    EXPECT_EQ(name_key(name), "harbor lights") << name;
  // A tag that names no protocol, a Gopher tag, or a name that is only a tag is just case-folded.
  for (const char* name : {"Harbor Lights (Gopher)", "Harbor Lights [Node 2]", "(SSH)"})
    EXPECT_EQ(name_key(name), fold_case(name)) << name;
}

}  // namespace
}  // namespace bbsdir::tools
