// A phone book in the manner of the terminal programs that keep [entry]
// blocks of "key = value" lines: every call dials in ANSI with the PC's
// code page, as these boards expect.
#include <cctype>

#include "tools/export/phone_book_calls.h"
#include "tools/export/phone_book_formats.h"

namespace bbsdir::tools {

namespace {

std::string method(std::string_view protocol) {
  if (protocol == "raw") return "SOCKET";
  std::string name = one_line(protocol.empty() ? "telnet" : protocol);
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;  // TELNET, SSH, RLOGIN, MODEM, ...
}

}  // namespace

std::string write_qodem_phone_book(const std::vector<const Board*>& boards,
                                   const std::string& edition) {
  std::string text = "# Phone book written by bbsdir-data export";
  text += edition.empty() ? "\n" : " (edition " + one_line(edition) + ")\n";
  for (const Call& call : one_call_per_service(boards)) {
    text += "\n[entry]\n";
    text += "name = " + one_line(call.name) + "\n";
    text += "address = " + one_line(call.service.address) + "\n";
    text += "port = " + (call.service.port ? std::to_string(call.service.port) : "") + "\n";
    text += "method = " + method(call.service.protocol) + "\n";
    text += "emulation = ANSI\n";
    text += "codepage = CP437\n";
  }
  return text;
}

}  // namespace bbsdir::tools
