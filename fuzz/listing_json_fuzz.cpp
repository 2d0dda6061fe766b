// boards.json, read from any bytes: a listing or a message, never an
// exception; a listing that reads writes back to text that reads as the
// same listing, byte for byte when written again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "tools/listing/listing_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bbsdir::tools;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ListingRead read = parse_listing(text, "boards.json");
  FUZZ_CHECK(read.listing.has_value() == read.error.empty(), "a listing and an error, or neither");
  if (!read.listing) return 0;
  const std::string written = write_listing(*read.listing);
  const ListingRead again = parse_listing(written, "boards.json");
  FUZZ_CHECK(again.listing.has_value(), "a written listing does not read: " + again.error);
  FUZZ_CHECK(write_listing(*again.listing) == written, "a listing changes when written again");
  return 0;
}
