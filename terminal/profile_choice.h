// Which output profile a run uses. The rule, first that applies:
//   1. --charset on the command line;
//   2. the terminal type a telnet client announced, when it names a BBS
//      terminal program or a console with a PC font (cp437) or a hardware
//      terminal that shows only ASCII (ascii); other types (xterm, screen,
//      linux ...) say nothing about the character set and fall through;
//   3. the locale's character set: UTF-8 gives utf8, CP437 (IBM437) gives
//      cp437, anything else ascii.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/output_profile.h"

namespace bbsdir {

// The profile a terminal type implies, if any; letter case is ignored.
std::optional<OutputProfile> profile_for_terminal_type(std::string_view terminal_type);

// The profile a locale's character set name (nl_langinfo(CODESET)) implies.
OutputProfile profile_for_codeset(std::string_view codeset);

// The rule above; `terminal_type` is empty when none was announced.
OutputProfile choose_profile(std::optional<OutputProfile> from_command_line,
                             std::string_view terminal_type, std::string_view codeset);

// The character set of the locale the environment sets (LC_ALL, LC_CTYPE,
// LANG). The program's own locale is left as it was.
std::string environment_codeset();

}  // namespace bbsdir
