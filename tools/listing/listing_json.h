// boards.json, the structured board fields of a source tree (see
// tools/listing/board.h), written and read back.
//
// The writer is stable: the same Listing always gives the same bytes, keys in
// the order of the structs, two-space indents, UTF-8 text as it is (not \u
// escapes), empty fields left out. The reader takes what the writer writes,
// a missing field as empty, and ignores keys it does not know; anything else
// (not JSON, a wrong type, a port out of range) is an error that names the
// file and the board. Neither throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/listing/board.h"

namespace bbsdir::tools {

// Either the listing, or `error` ("FILE: what is wrong").
struct ListingRead {
  std::optional<Listing> listing;
  std::string error;
};

// The contents of boards.json for `listing`, ending in a newline. Bytes that
// are not valid UTF-8 are written as U+FFFD.
std::string write_listing(const Listing& listing);

// Reads the contents `text` of a boards.json; `file` names it in the error.
ListingRead parse_listing(std::string_view text, const std::string& file);

// Reads the boards.json at `path`.
ListingRead read_listing(const std::filesystem::path& path);

}  // namespace bbsdir::tools
