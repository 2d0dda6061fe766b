// The phone book of qodem: [entry] blocks of "key=value" lines. qodem's
// loader keeps every byte after the '=' (so no spaces around it), asserts
// on an entry without username or password, and ends an entry only at its
// keybindings_filename line, so each entry carries every field qodem itself
// writes, in its order. Every call dials in ANSI with the PC's code page, as
// these boards expect; the rest are qodem's own defaults.
#include "tools/export/phone_book_calls.h"
#include "tools/export/phone_book_formats.h"
#include "tools/listing/protocols.h"

namespace bbsdir::tools {

namespace {

// qodem's defaults for the fields after the method, in its order.
constexpr const char* kEntryDefaults =
    "emulation=ANSI\n"
    "codepage=CP437\n"
    "quicklearn=false\n"
    "use_modem_cfg=true\n"
    "baud=115200\n"
    "data_bits=8\n"
    "parity=none\n"
    "stop_bits=1\n"
    "xonxoff=false\n"
    "rtscts=true\n"
    "lock_dte_baud=true\n"
    "times_on=0\n"
    "use_default_toggles=true\n"
    "toggles=0\n"
    "last_call=0\n"
    "script_filename=\n"
    "capture_filename=\n"
    "translate_8bit_filename=\n"
    "translate_unicode_filename=\n"
    "keybindings_filename=\n";

std::string entry(const Call& call) {
  const std::string& protocol = call.service.protocol;
  std::string text = "\n[entry]\n";
  text += "name=" + one_line(call.name) + "\n";
  text += "address=" + one_line(call.service.address) + "\n";
  text += "port=" + (call.service.port ? std::to_string(call.service.port) : "") + "\n";
  text += "username=\npassword=\ntagged=false\ndoorway=config\n";
  text += "method=" + one_line(phone_book_method(protocol.empty() ? "telnet" : protocol)) + "\n";
  return text + kEntryDefaults;
}

}  // namespace

std::string write_qodem_phone_book(const std::vector<const Board*>& boards,
                                   const std::string& edition) {
  std::string text = "# Phone book written by bbsdir-data export";
  text += edition.empty() ? "\n" : " (edition " + one_line(edition) + ")\n";
  for (const Call& call : one_call_per_service(boards))
    text += entry(call);
  return text;
}

}  // namespace bbsdir::tools
