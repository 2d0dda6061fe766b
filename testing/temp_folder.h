// A new folder in the system's temporary folder, removed with everything
// in it when the object goes: the scratch space of a test or a benchmark.
#pragma once

#include <filesystem>
#include <string_view>

namespace bbsdir::testing {

class TempFolder {
 public:
  // Named `prefix` and a random number; throws std::runtime_error when none can be made.
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bbsdir::testing
