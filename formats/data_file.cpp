#include "formats/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace bbsdir {

namespace {

bool regular_file(const struct stat& status) {
  return S_ISREG(status.st_mode);
}

// Opens `name` in the folder open on `folder` when it is a regular file,
// following a link. A folder, a device or a pipe under a data file's name is
// as good as missing, and is never opened: opening a pipe would wait for a
// writer. The kind is asked again of the file actually opened, in case the
// name changed in between; until then the open is one that cannot wait, and
// the file is then made to read as usual.
int open_regular_file(int folder, const std::string& name) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, 0) != 0 || !regular_file(status)) return -1;
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &status) != 0 || !regular_file(status) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DataDirectory::DataDirectory(std::filesystem::path root)
    : root_(std::move(root)), folder_(std::make_shared<const HeldFolder>(root_)) {}

std::optional<DataFile> DataDirectory::open(std::string_view name) const {
  if (folder_->fd() < 0) return std::nullopt;
  const int fd = open_regular_file(folder_->fd(), std::string(name));
  if (fd < 0) return std::nullopt;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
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
