#include "formats/data_file.h"

#include <system_error>

namespace bbsdir {

std::optional<DataFile> DataDirectory::open(std::string_view name) const {
  const std::filesystem::path path = root_ / std::filesystem::path(name);
  std::error_code error;
  // A folder or a device under a data file's name is as good as missing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  return DataFile(file);
}

}  // namespace bbsdir
