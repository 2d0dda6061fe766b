// The reader of the TOML phone book alone, from bytes to board records.
#include "read_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bbsdir::tools::Diagnostics diagnostics;
  bbsdir::fuzz::check_read(data, size, bbsdir::tools::ListFormat::kTomlPhoneBook, diagnostics);
  return 0;
}
