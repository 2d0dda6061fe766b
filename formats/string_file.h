// Scrambled string files: stored strings back to back, with no header,
// count or trailer. Each string ends with a NUL; its other bytes are
// scrambled (see scramble.h), and a last stored byte of 0x0A is dropped on
// reading. Readers take each string into a buffer of fixed size: text
// screens 1,025 bytes before the NUL, selection pages 40.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_file.h"

namespace bbsdir {

constexpr std::size_t kScreenStringBuffer = 1026;  // text screens: 1,025 bytes and the NUL
constexpr std::size_t kPageStringBuffer = 41;      // selection pages: 40 bytes and the NUL

constexpr int kStringRead = 1;
constexpr int kEndOfStrings = -1;

// Reads one stored string into `text` (its bytes before the NUL, still
// scrambled). Returns kStringRead, or kEndOfStrings when the file ends before
// the NUL; `text` then holds the bytes read, which are not a string. A string
// longer than the buffer (`buffer_size` - 1 bytes before the NUL) is cut to
// it, and the rest is read up to its NUL so that the next string stays in step.
int read_scrambled_string(std::string& text, std::size_t buffer_size, DataFile& file);

// Drops a last byte of 0x0A, then rotates every remaining byte back.
void unscramble(std::string& text);

// What a reader with a buffer of `buffer_size` bytes makes of a stored
// string: cut to the buffer, then unscrambled.
std::string text_of_stored(std::string_view stored, std::size_t buffer_size);

// Calls `take` with every whole string of an open file as a reader with a
// buffer of `buffer_size` bytes shows it: cut, then unscrambled, in file
// order. A string the file ends inside is no string and is left out. One
// string is in hand at a time, however long the file.
template <typename Take>
void for_each_text(DataFile& file, std::size_t buffer_size, Take&& take) {
  std::string text;
  while (read_scrambled_string(text, buffer_size, file) == kStringRead) {
    unscramble(text);
    take(text);
  }
}

// A whole file as stored: every string's bytes whole, and the bytes of a
// string the file ends inside (which no reader shows).
struct StringFile {
  std::vector<std::string> stored;  // each string's stored bytes, NUL not included
  std::string tail;                 // bytes after the last NUL
};

// Empty when the file cannot be opened.
std::optional<StringFile> load_string_file(const DataDirectory& dir, std::string_view name);

// The texts a reader with a buffer of `buffer_size` bytes shows, in order;
// the tail is no string and is left out.
std::vector<std::string> texts_of(const StringFile& file, std::size_t buffer_size);

}  // namespace bbsdir
