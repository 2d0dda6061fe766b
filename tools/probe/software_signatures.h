// Which board software a login screen or an SSH identification line names:
// the common BBS packages print their name and version on the screen they
// greet a caller with ("Synchronet BBS for Linux Version 3.19"), and some
// SSH servers name theirs in the identification line. A name counts only as
// a whole word, any case, with the screen's ANSI sequences taken out.
#pragma once

#include <string>
#include <string_view>

namespace bbsdir::tools {

struct SoftwareSignature {
  const char* words;  // as written on a screen, lower case; matched as a whole
  const char* name;   // the software's name as the directory writes it
};

// The first software of the table that `text` names, "" when none.
std::string software_named_in(std::string_view text);

// `text` without its ANSI escape sequences (ESC [ ... final, ESC and one
// byte), for matching.
std::string without_escapes(std::string_view text);

}  // namespace bbsdir::tools
