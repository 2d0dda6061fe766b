#include "formats/string_file.h"

#include <limits>

#include "formats/scramble.h"

namespace bbsdir {

int read_scrambled_string(std::string& text, std::size_t buffer_size, DataFile& file) {
  text.clear();
  const std::size_t capacity = buffer_size > 0 ? buffer_size - 1 : 0;
  for (;;) {
    const int byte = file.read_byte();
    if (byte < 0) return kEndOfStrings;
    if (byte == kStringEnd) return kStringRead;
    // Bytes past the buffer are read and dropped, so the next string stays in step.
    if (text.size() < capacity) text.push_back(static_cast<char>(byte));
  }
}

void unscramble(std::string& text) {
  if (!text.empty() && static_cast<std::uint8_t>(text.back()) == kLineFeedMarker) text.pop_back();
  for (char& c : text)
    c = static_cast<char>(unscramble_byte(static_cast<std::uint8_t>(c)));
}

std::string text_of_stored(std::string_view stored, std::size_t buffer_size) {
  std::string text(stored.substr(0, buffer_size > 0 ? buffer_size - 1 : 0));
  unscramble(text);
  return text;
}

std::optional<StringFile> load_string_file(const DataDirectory& dir, std::string_view name) {
  std::optional<DataFile> file = dir.open(name);
  if (!file) return std::nullopt;
  StringFile result;
  std::string text;
  // A buffer no string can fill: every byte is kept, and each reader's cut
  // is applied by text_of_stored().
  constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
  while (read_scrambled_string(text, kWhole, *file) == kStringRead)
    result.stored.push_back(text);
  result.tail = text;  // what the reader collected before the file ended
  return result;
}

std::vector<std::string> texts_of(const StringFile& file, std::size_t buffer_size) {
  std::vector<std::string> texts;
  texts.reserve(file.stored.size());
  for (const std::string& stored : file.stored)
    texts.push_back(text_of_stored(stored, buffer_size));
  return texts;
}

}  // namespace bbsdir
