// The reader of CSV lists (the guide's columns and any header), from bytes to a source tree that
// builds.
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bbsdir::fuzz::check_import(data, size, bbsdir::tools::ListFormat::kCsv);
  return 0;
}
