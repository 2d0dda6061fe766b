// Scrambled string files and the screens drawn from them. A file is stored
// strings back to back; each ends with a NUL, its other bytes are scrambled
// (see scramble.h), and a last stored byte of 0x0A is dropped on reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "browser/session.h"
#include "formats/data_file.h"

namespace bbsdir {

constexpr std::size_t kScreenStringBuffer = 1026;  // text screens: 1,025 bytes and the NUL
constexpr std::size_t kPageStringBuffer = 41;      // selection pages: 40 bytes and the NUL

constexpr int kStringRead = 1;
constexpr int kEndOfStrings = -1;

// Reads one stored string into `text` (its bytes before the NUL, still
// scrambled). Returns kStringRead, or kEndOfStrings when the file ends before
// the NUL; the partial string is then not to be used. A string longer than
// the buffer (`buffer_size` - 1 bytes before the NUL) is cut to it, and the
// rest is read up to its NUL so that the next string stays in step.
int read_scrambled_string(std::string& text, std::size_t buffer_size, DataFile& file);

// Drops a last byte of 0x0A, then rotates every remaining byte back.
void unscramble(std::string& text);

// Writes each string of the file, unscrambled and followed by a newline, to
// standard output at the cursor. A file that cannot be opened shows the
// missing-file screen instead.
void show_text_screen(Session& session, std::string_view file_name);

// The red screen that reports an incomplete copy. It waits for no key and
// leaves the attribute at bright white on red.
void show_missing_file_screen(PcConsole& console);

}  // namespace bbsdir
