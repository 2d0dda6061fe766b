// Shared pieces of the fuzz targets: a scratch folder for the data files an
// input turns into, a way to cut one input into parts, and the checks every
// target applies to what the program shows. A failed check prints what broke
// and aborts, which both libFuzzer and the corpus replay report as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace bbsdir::fuzz {

[[noreturn]] void fail(const char* check, const char* file, int line, std::string_view detail);

#define FUZZ_CHECK(condition, detail)                                               \
  do {                                                                              \
    if (!(condition)) ::bbsdir::fuzz::fail(#condition, __FILE__, __LINE__, detail); \
  } while (0)

// One folder per process, emptied for each input and removed at exit.
class ScratchFolder {
 public:
  static ScratchFolder& get();
  const std::filesystem::path& path() const { return path_; }
  // Removes every file left by the previous input.
  void clear();
  void write(std::string_view name, std::string_view bytes) const;

 private:
  ScratchFolder();
  ~ScratchFolder();
  std::filesystem::path path_;
};

// Cuts `data` at every occurrence of `separator`; n separators give n + 1 parts.
std::vector<std::string_view> split(std::string_view data, std::string_view separator);

// The separator between the parts of a structured input.
inline constexpr std::string_view kPartSeparator = "\n##\n";

// The cursor lies on the screen.
void check_frame(const Frame& frame);

}  // namespace bbsdir::fuzz
