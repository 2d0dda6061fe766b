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

std::size_t DataFile::size() {
  std::FILE* file = file_.get();
  const long at = std::ftell(file);
  if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  std::fseek(file, at, SEEK_SET);
  return end < 0 ? 0 : static_cast<std::size_t>(end);
}

}  // namespace bbsdir
