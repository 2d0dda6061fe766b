/*
 * Low-level file input and output. write_all loops until every byte is written, and
 * read_whole_file reads a regular file in fixed-size chunks until end of file.
 */
#include "tools/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bbsdir::tools {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // On EINTR the same remaining bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes counts as a failure, with errno set to EIO so the caller has a
      // reason.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

namespace {

std::optional<std::string> failed(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(error, std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // fstat runs again here to tell its own failure apart from a folder or another non-regular
    // file.
    const std::string reason = ::fstat(fd, &status) != 0 ? std::strerror(errno)
                               : S_ISDIR(status.st_mode) ? "it is a folder"
                                                         : "it is not a regular file";
    ::close(fd);
    return failed(error, reason);
  }
  std::string bytes;
  // st_size only reserves space; the loop reads until read returns 0, so a file whose size has
  // changed is still read whole.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // errno is saved because close may change it.
      const int reason = errno;
      ::close(fd);
      return failed(error, std::strerror(reason));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

}  // namespace bbsdir::tools
