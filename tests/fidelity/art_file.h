// ANSI art files as artists left them: text with escape sequences, often
// followed by an end-of-file byte (0x1A) and a SAUCE record describing the
// piece. The browser keeps a text screen as one stored string per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bbsdir::fidelity {

// What a PC console shows of the file: the bytes before the first 0x1A, and
// never a SAUCE record or its comment block, even when no 0x1A precedes it.
std::string_view art_body(std::string_view file);

// The body as text-screen lines: split at each line feed, which is dropped;
// a carriage return is an ordinary byte and stays. Text after the last line
// feed is a last line; nothing after it is no line.
std::vector<std::string> screen_lines(std::string_view body);

// What showing `lines` writes to the console: each line and a line feed.
std::string shown_bytes(const std::vector<std::string>& lines);

}  // namespace bbsdir::fidelity
