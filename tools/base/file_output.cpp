#include "tools/base/file_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>

#include "tools/base/file_io.h"

namespace bbsdir::tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStagingTag = ".bbsdir-";
constexpr std::string_view kLockTag = "lock";

std::string reason(int error_number) {
  return std::strerror(error_number);
}

// ".NAME.bbsdir-": the start of every name a run stages beside NAME.
std::string staging_prefix(const fs::path& destination) {
  return "." + destination.filename().string() + std::string(kStagingTag);
}

fs::path parent_of(const fs::path& destination) {
  return destination.has_parent_path() ? destination.parent_path() : fs::path(".");
}

// The destination with a symlink followed to what it points to (a chain of
// them too, and a link to nothing yet), so that the link itself is kept.
fs::path resolved(const fs::path& destination) {
  fs::path path = destination;
  std::error_code error;
  for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : parent_of(path) / target;
  }
  return path;
}

// Refuses what cannot hold the output: a device, FIFO or socket, and a
// file where a folder goes or the other way round. Nothing there is fine.
bool fits(const fs::path& destination, bool folder, std::string& error) {
  struct stat status {};
  if (::stat(destination.c_str(), &status) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot write it: " + reason(errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    if (folder) return true;
    error = "is a folder; give a file name";
    return false;
  }
  if (S_ISREG(status.st_mode)) {
    if (!folder) return true;
    error = "exists and is not a folder";
    return false;
  }
  error = folder ? "exists and is not a folder"
                 : "is a device, pipe or socket, not a file; give a file name (or - for "
                   "standard output where the command writes to it)";
  return false;
}

// Six random letters and digits.
std::string random_suffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
  std::string suffix(6, ' ');
  for (char& c : suffix)
    c = kAlphabet[pick(generator)];
  return suffix;
}

// The writer lock: a flock on ".NAME.bbsdir-lock", removed at the end. A
// run that opened the file just before the holder removed it would lock a
// file no longer there, so the lock counts only when the locked file is
// still the one under the name.
int take_writer_lock(const fs::path& destination, std::string& error) {
  const fs::path lock =
      parent_of(destination) / (staging_prefix(destination) + std::string(kLockTag));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      error = "cannot write it: " + reason(errno);
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int cause = errno;
      ::close(fd);
      error =
          cause == EWOULDBLOCK
              ? "another bbsdir-data run is writing it now; try again when that one has finished"
              : "cannot lock it for writing: " + reason(cause);
      return -1;
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(lock.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
  error = "cannot lock it for writing";
  return -1;
}

void release_writer_lock(const fs::path& destination, int fd) {
  if (fd < 0) return;
  const fs::path lock =
      parent_of(destination) / (staging_prefix(destination) + std::string(kLockTag));
  ::unlink(lock.c_str());
  ::close(fd);
}

// Removes a staged file or folder when nobody holds a lock on it: the run
// that wrote it is gone, and no reader is on a folder swapped out.
void remove_if_unused(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  ::close(fd);
}

// What killed runs left beside the destination, and folders swapped out
// that no reader is on any more. Called with the writer lock held, so no
// live run is staging there.
void remove_leftovers(const fs::path& destination) {
  const fs::path parent = parent_of(destination);
  const std::string prefix = staging_prefix(destination);
  const std::string lock_name = prefix + std::string(kLockTag);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name != lock_name)
      remove_if_unused(entry.path());
  }
}

bool sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// The mode bits of what is at `path`, if anything is.
std::optional<mode_t> existing_mode(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_mode & 07777;
}

// A new staging file or folder beside the destination (never one that
// exists), made with the usual permissions under the umask and flocked for
// as long as this run holds it open. -1 with errno set when it cannot.
int make_staging(const fs::path& destination, bool folder, fs::path& staged) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    staged = parent_of(destination) / (staging_prefix(destination) + random_suffix());
    const int fd = folder ? (::mkdir(staged.c_str(), 0777) == 0
                                 ? ::open(staged.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                 : -1)
                          : ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Writes, syncs and closes the staged file; false with errno set.
bool fill(int fd, std::string_view bytes, std::optional<mode_t> mode) {
  bool ok = write_all(fd, bytes) && (!mode || ::fchmod(fd, *mode) == 0) && ::fsync(fd) == 0;
  const int cause = errno;
  if (::close(fd) != 0) return false;  // errno says why
  errno = cause;
  return ok;
}

}  // namespace

bool write_output_file(const fs::path& given, std::string_view bytes, std::string& error) {
  const fs::path destination = resolved(given);
  if (!fits(destination, false, error)) return false;
  const int lock = take_writer_lock(destination, error);
  if (lock < 0) return false;
  remove_leftovers(destination);
  fs::path staged;
  const int fd = make_staging(destination, false, staged);
  bool ok = fd >= 0 && fill(fd, bytes, existing_mode(destination)) &&
            std::rename(staged.c_str(), destination.c_str()) == 0;
  if (!ok) {
    error = "cannot write it: " + reason(errno);
    if (fd >= 0) ::unlink(staged.c_str());
  } else {
    sync_folder(parent_of(destination));
  }
  release_writer_lock(destination, lock);
  return ok;
}

bool write_output(const std::string& destination, std::string_view bytes,
                  std::ostream& standard_output, std::string& error) {
  if (destination != "-") return write_output_file(destination, bytes, error);
  standard_output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  standard_output.flush();
  if (standard_output) return true;
  error = "cannot write to standard output";
  return false;
}

std::optional<FolderOutput> FolderOutput::start(const fs::path& given,
                                                const MayReplace& may_replace, std::string& error) {
  FolderOutput output;
  output.destination_ = resolved(given);
  if (!fits(output.destination_, true, error)) return std::nullopt;
  std::error_code made;
  fs::create_directories(parent_of(output.destination_), made);
  output.lock_fd_ = take_writer_lock(output.destination_, error);
  if (output.lock_fd_ < 0) return std::nullopt;
  remove_leftovers(output.destination_);
  std::error_code ignored;
  if (fs::exists(output.destination_, ignored) && may_replace &&
      !may_replace(output.destination_, error))
    return std::nullopt;
  output.staging_fd_ = make_staging(output.destination_, true, output.staging_);
  if (output.staging_fd_ < 0) {
    const int cause = errno;
    // mkdir may have made the folder before opening it failed.
    if (cause != EEXIST) ::rmdir(output.staging_.c_str());
    output.staging_.clear();
    error = "cannot write it: " + reason(cause);
    return std::nullopt;
  }
  return output;
}

FolderOutput::FolderOutput(FolderOutput&& other) noexcept
    : destination_(std::move(other.destination_)),
      staging_(std::move(other.staging_)),
      lock_fd_(other.lock_fd_),
      staging_fd_(other.staging_fd_),
      committed_(other.committed_) {
  other.lock_fd_ = -1;
  other.staging_fd_ = -1;
  other.staging_.clear();
}

FolderOutput::~FolderOutput() {
  abandon();
}

void FolderOutput::abandon() {
  if (!committed_ && !staging_.empty()) {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
  }
  if (staging_fd_ >= 0) ::close(staging_fd_);
  staging_fd_ = -1;
  release_writer_lock(destination_, lock_fd_);
  lock_fd_ = -1;
}

bool FolderOutput::write(const fs::path& relative, std::string_view bytes, std::string& error) {
  const fs::path path = staging_ / relative;
  std::error_code made;
  if (relative.has_parent_path()) fs::create_directories(path.parent_path(), made);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  bool ok = fd >= 0 && write_all(fd, bytes);
  int cause = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (!ok) error = "cannot write " + relative.string() + ": " + reason(cause);
  return ok;
}

bool FolderOutput::make_folder(const fs::path& relative, std::string& error) {
  std::error_code made;
  fs::create_directories(staging_ / relative, made);
  if (!made) return true;
  error = "cannot make " + relative.string() + ": " + made.message();
  return false;
}

bool FolderOutput::carry_over(const std::function<bool(const std::string&)>& keep,
                              std::string& error) {
  std::error_code code;
  if (!fs::is_directory(destination_, code)) return true;
  for (const fs::directory_entry& entry : fs::directory_iterator(destination_, code)) {
    const std::string name = entry.path().filename().string();
    if (!keep(name)) continue;
    std::error_code linked;
    fs::copy(entry.path(), staging_ / name,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                 fs::copy_options::create_hard_links,
             linked);
    if (linked) {
      std::error_code copied;
      fs::remove_all(staging_ / name, copied);
      fs::copy(entry.path(), staging_ / name,
               fs::copy_options::recursive | fs::copy_options::copy_symlinks, copied);
      if (copied) {
        error = "cannot keep " + name + ": " + copied.message();
        return false;
      }
    }
  }
  if (!code) return true;
  error = "cannot read it: " + code.message();
  return false;
}

bool FolderOutput::commit(std::string& error) {
  if (staging_fd_ < 0 || committed_) {
    error = "nothing staged to put in place";
    return false;
  }
  // One syncfs flushes every file of the folder at once: far cheaper than a
  // sync a file when a directory has thousands.
  const bool synced = ::syncfs(staging_fd_) == 0;
  const int cause = errno;
  // The staging folder's lock is let go before the swap, not after: a
  // caller opening the new edition the instant it takes the name must find
  // it free to hold. The writer's lock still keeps every other run away.
  ::close(staging_fd_);
  staging_fd_ = -1;
  if (!synced) {
    error = "cannot write it: " + reason(cause);
    return false;
  }
  if (const auto mode = existing_mode(destination_)) ::chmod(staging_.c_str(), *mode);
  std::error_code ignored;
  const bool replacing = fs::exists(destination_, ignored);
  int swapped = replacing ? ::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, destination_.c_str(),
                                        RENAME_EXCHANGE)
                          : ::rename(staging_.c_str(), destination_.c_str());
  if (swapped != 0 && replacing && (errno == EINVAL || errno == ENOSYS)) {
    // A file system without an atomic exchange: move the old one aside to a
    // staging name of its own, then the new one in.
    const fs::path aside =
        parent_of(destination_) / (staging_prefix(destination_) + random_suffix());
    swapped = ::rename(destination_.c_str(), aside.c_str());
    if (swapped == 0) {
      swapped = ::rename(staging_.c_str(), destination_.c_str());
      if (swapped != 0) ::rename(aside.c_str(), destination_.c_str());
    }
  }
  if (swapped != 0) {
    error = "cannot put the new one in place: " + reason(errno);
    return false;
  }
  committed_ = true;
  sync_folder(parent_of(destination_));
  // The staging name now holds the edition swapped out (after an exchange):
  // it goes unless a reader still holds it.
  remove_leftovers(destination_);
  release_writer_lock(destination_, lock_fd_);
  lock_fd_ = -1;
  return true;
}

}  // namespace bbsdir::tools
