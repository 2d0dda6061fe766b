#include "formats/held_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bbsdir {

namespace {

// A publisher may be removing an old edition at the moment it is opened (it
// was at the path an instant before): such a folder is dropped and the path
// opened again, a few times at most.
constexpr int kOpenAttempts = 3;

// A folder that may be searched but not listed can still be read file by
// file: it is then opened as a bare path, which cannot be locked.
int open_folder(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// True once the folder is held for reading, or when it cannot be locked at
// all; false when a publisher is removing it or has removed it. The
// publisher holds the exclusive lock until the removal is done, so a folder
// that is locked and still has its name is whole, and stays so.
bool hold(int fd) {
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  struct stat status {};
  return ::fstat(fd, &status) != 0 || status.st_nlink > 0;
}

}  // namespace

HeldFolder::HeldFolder(const std::filesystem::path& path) {
  // An empty path names the current folder, as it does for a relative file name.
  const std::filesystem::path folder = path.empty() ? "." : path;
  fd_ = open_folder(folder);
  for (int attempt = 1; fd_ >= 0 && !hold(fd_) && attempt < kOpenAttempts; ++attempt) {
    const int again = open_folder(folder);
    if (again < 0) return;
    ::close(fd_);
    fd_ = again;
  }
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace bbsdir
