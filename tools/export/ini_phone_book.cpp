// The dialing-directory INI, as `import` and the terminal programs that keep
// these lists read it: a section per call, named by everything up to the
// last ']' of its line, so a name holding brackets needs no escape.
#include "tools/export/phone_book_calls.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

std::string write_ini_phone_book(const std::vector<const Board*>& boards,
                                 const std::string& edition) {
  std::string text = "; Dialing directory written by bbsdir-data export";
  text += edition.empty() ? "\n" : " (edition " + one_line(edition) + ")\n";
  for (const Call& call : one_call_per_service(boards)) {
    text += "\n[" + one_line(call.name) + "]\n";
    if (!call.service.address.empty()) text += "Address=" + one_line(call.service.address) + "\n";
    if (call.service.port != 0) text += "Port=" + std::to_string(call.service.port) + "\n";
    if (!call.service.protocol.empty())
      text += "ConnectionType=" + one_line(directory_type(call.service.protocol)) + "\n";
    if (const std::string comment = joined_description(*call.board); !comment.empty())
      text += "Comment=" + comment + "\n";
  }
  return text;
}

}  // namespace bbsdir::tools
