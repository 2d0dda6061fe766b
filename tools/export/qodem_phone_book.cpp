// A phone book in the manner of the terminal programs that keep [entry]
// blocks of "key = value" lines: every call dials in ANSI with the PC's
// code page, as these boards expect.
#include "tools/export/phone_book_calls.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

std::string write_qodem_phone_book(const std::vector<const Board*>& boards,
                                   const std::string& edition) {
  std::string text = "# Phone book written by bbsdir-data export";
  text += edition.empty() ? "\n" : " (edition " + one_line(edition) + ")\n";
  for (const Call& call : one_call_per_service(boards)) {
    text += "\n[entry]\n";
    text += "name = " + one_line(call.name) + "\n";
    text += "address = " + one_line(call.service.address) + "\n";
    text += "port = " + (call.service.port ? std::to_string(call.service.port) : "") + "\n";
    const std::string& protocol = call.service.protocol;
    text +=
        "method = " + one_line(phone_book_method(protocol.empty() ? "telnet" : protocol)) + "\n";
    text += "emulation = ANSI\n";
    text += "codepage = CP437\n";
  }
  return text;
}

}  // namespace bbsdir::tools
