// How the bytes for a terminal are shaped: which character set its glyphs
// go out in and which control sequences it is sent.
//   utf8   terminals in a UTF-8 locale: every CP437 glyph as its Unicode
//          character, and the xterm family's sequences (erase characters,
//          column moves, bright colours 90-97, synchronized output).
//   cp437  BBS terminal programs and consoles with a PC font: glyphs as
//          CP437 bytes, and only the ANSI-BBS sequences (cursor position and
//          moves, 2J, K, SGR 0 1 5 7 30-37 40-47).
//   ascii  terminals that are neither: glyphs as their nearest ASCII
//          character. Such a terminal is an xterm-like one in another
//          locale, so it gets the same sequences as utf8.
#pragma once

#include <optional>
#include <string_view>

namespace bbsdir {

enum class OutputProfile { kUtf8, kCp437, kAscii };

// "utf8", "cp437" or "ascii", as the command line names them.
std::string_view profile_name(OutputProfile profile);
std::optional<OutputProfile> profile_from_name(std::string_view name);

// True for the profile that keeps to the ANSI-BBS sequence set.
constexpr bool uses_ansi_bbs_sequences(OutputProfile profile) {
  return profile == OutputProfile::kCp437;
}

}  // namespace bbsdir
