/*
 * Writes a file whole by creating a fresh file beside the target, writing and fsyncing every byte,
 * closing it, and only then renaming it over the target. Any failure unlinks the fresh file and
 * reports the errno of the first step that failed.
 */
#include "tools/base/whole_file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // An interrupted write is retried; a zero or negative return ends the loop, so it never spins
    // on a write that makes no progress.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A new file beside `path` (O_EXCL: never one that exists), made with the
// usual permissions under the umask.
int open_fresh_beside(const fs::path& path, fs::path& fresh) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fresh = path;
    // Names look like PATH.tmp4242-0. A taken name moves on to the next attempt; any other open
    // error returns at once.
    fresh += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool write_whole_file(const fs::path& path, std::string_view bytes, std::string& error) {
  const std::string target = path.string();
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) {
    error = "cannot write " + target + ": it is a folder";
    return false;
  }
  fs::path fresh;
  const int fd = open_fresh_beside(path, fresh);
  if (fd < 0) {
    error = "cannot write " + target + ": " + std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  // errno is saved before close can overwrite it, so a write or fsync failure is what gets
  // reported.
  const int saved = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && std::rename(fresh.c_str(), path.c_str()) == 0) return true;
  error = "cannot write " + target + ": " + std::strerror(ok ? errno : saved);
  ::unlink(fresh.c_str());
  return false;
}

}  // namespace bbsdir::tools
