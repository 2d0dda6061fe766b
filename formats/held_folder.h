// A data folder opened once and held open for as long as it is read. A
// publisher swaps a whole new edition in at the folder's path and leaves the
// old one beside it under another name; whoever holds the old folder keeps
// reading it, whole, to the end. The shared lock on the folder tells the
// publisher an edition is still being read: it removes an old edition only
// when it can take the folder's exclusive lock.
#pragma once

#include <filesystem>

namespace bbsdir {

class HeldFolder {
 public:
  // Opens the folder at `path`; fd() is -1 when it cannot be opened. The
  // shared lock is a courtesy to publishers: without it the folder is read all
  // the same.
  explicit HeldFolder(const std::filesystem::path& path);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // The folder's descriptor, for openat and fstatat.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace bbsdir
