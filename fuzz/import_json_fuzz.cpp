// The reader of the BBS-list JSON, from bytes to a source tree that builds.
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bbsdir::fuzz::check_import(data, size, bbsdir::tools::ListFormat::kJson);
  return 0;
}
