/*
 * Makes a scratch folder with a random suffix, retrying on name clashes, and removes it with its
 * contents on destruction.
 */
#include "testing/temp_folder.h"

#include <random>
#include <stdexcept>
#include <string>

namespace bbsdir::testing {

TempFolder::TempFolder(std::string_view prefix) {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / (std::string(prefix) + "-" + std::to_string(random()));
    // create_directory returns false if the name exists, so a clash tries another number.
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bbsdir::testing
