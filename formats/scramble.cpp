/*
 * Builds a string's stored form: each byte scrambled, then the unscrambled line feed marker and
 * the closing NUL.
 */
#include "formats/scramble.h"

namespace bbsdir {

std::string store_string(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + 2);
  for (char c : text)
    stored.push_back(static_cast<char>(scramble_byte(static_cast<std::uint8_t>(c))));
  stored.push_back(static_cast<char>(kLineFeedMarker));
  stored.push_back(static_cast<char>(kStringEnd));
  return stored;
}

}  // namespace bbsdir
