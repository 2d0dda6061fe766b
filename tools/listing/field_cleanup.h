// The tidying every reader applies to what a list gives: blanks collapsed,
// addresses stripped of stray spaces, fields cut to a sane length, dates
// written one way, countries named one way (protocols: protocols.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/base/diagnostics.h"

namespace bbsdir::tools {

// Longest field kept, in bytes; anything longer is cut with a warning.
inline constexpr std::size_t kFieldLimit = 400;
// Longest description kept, all lines together.
inline constexpr std::size_t kDescriptionLimit = 2000;

// Runs of blanks (tabs, line breaks, no-break spaces included) become one
// space; none at either end.
std::string clean_text(std::string_view text);

// `text` without any blank (a no-break space included).
std::string without_blanks(std::string_view text);

// An address without any blank (a no-break space included) and without a
// "telnet://"-style scheme or a trailing slash.
std::string clean_address(std::string_view text);

// `text` cut to `limit` bytes (on a character boundary), with a warning at
// `where` naming the field.
std::string cut_field(std::string text, std::size_t limit, std::string_view field,
                      const std::string& where, Diagnostics& diagnostics);

struct HostPort {
  std::string host;
  int port = 0;  // 0 when the address gives none
};
// Splits "host:port" ("[v6]:port" too); a bare IPv6 address keeps its colons.
HostPort split_host_port(std::string_view address);

// A port from text: 1 to 65535, or nothing.
std::optional<int> parse_port(std::string_view text);

// yyyy-mm-dd from "2026-11-30", "2026-11-30T10:00:00Z", "2026/11/30" or
// "11/30/2026"; "" when the text is no date, or a day the calendar lacks
// ("2026-02-31"), or a year before 1970 or after 2999.
std::string normalize_date(std::string_view text);

// `text` on one line: line breaks and other control characters become
// spaces, so that no value can start a line, section or key of its own.
std::string one_line(std::string_view text);

// The parts of `text` between commas, as they stand (blanks kept, empty
// parts too): "a, b,,c" gives "a", " b", "", "c".
std::vector<std::string_view> comma_parts(std::string_view text);

// Lower case ASCII letters, for comparing names.
std::string fold_case(std::string_view text);

// Whether `folded`, already folded, is `text` folded: fold_case(text) ==
// folded without making the folded copy.
bool equals_folded(std::string_view folded, std::string_view text);

}  // namespace bbsdir::tools
