/*
 * Converts between the stored bytes of a string file and SourceString: source_of_stored and
 * source_of_tail unscramble file bytes, and stored_bytes rebuilds them through store_string, then
 * drops the marker, or both the marker and the NUL.
 */
#include "tools/compiler/stored_source.h"

#include "formats/scramble.h"

namespace bbsdir::tools {

SourceString source_of_stored(std::string_view stored) {
  SourceString value;
  value.bytes = stored;
  // The marker is checked on the stored last byte, before unscrambling.
  value.marker = !stored.empty() && static_cast<std::uint8_t>(stored.back()) == kLineFeedMarker;
  unscramble(value.bytes);
  return value;
}

SourceString source_of_tail(std::string_view tail) {
  SourceString value;
  // Unlike a whole string, a trailing piece loses no last line feed.
  for (char c : tail)
    value.bytes.push_back(static_cast<char>(unscramble_byte(static_cast<std::uint8_t>(c))));
  value.marker = false;
  value.unterminated = true;
  return value;
}

std::string stored_bytes(const SourceString& value) {
  std::string bytes = store_string(value.bytes);  // text, marker, NUL
  if (value.unterminated) {
    // Drops the last two bytes, the marker and the NUL.
    bytes.resize(bytes.size() - 2);
  } else if (!value.marker) {
    // Erases only the marker, which stands just before the NUL.
    bytes.erase(bytes.size() - 2, 1);
  }
  return bytes;
}

}  // namespace bbsdir::tools
