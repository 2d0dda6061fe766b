// Data files of a directory, opened by their fixed names in one folder and
// read byte by byte in binary mode: no newline translation, no end-of-file
// character. The file is closed when the DataFile goes.
//
// Besides the standard library, this part of the formats layer uses POSIX
// (open, openat, flock): the folder is opened once, so that a reader stays on
// one edition of the data while a publisher swaps in the next (held_folder.h).
#pragma once

#include <stdio.h>  // getc_unlocked (POSIX)

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "formats/held_folder.h"

namespace bbsdir {

class DataFile {
 public:
  // The next byte, or -1 at end of file. A read error ends the file the same way.
  // A DataFile is read only by the thread holding it, so the stream's lock,
  // taken for every byte by getc once a process has threads, is skipped.
  int read_byte() { return getc_unlocked(file_.get()); }
  // Reads up to `size` bytes into `out`; fewer only at end of file or on a
  // read error. Returns how many were read.
  std::size_t read(void* out, std::size_t size) { return std::fread(out, 1, size, file_.get()); }
  // The file's size in bytes, wherever reading stands; 0 when it cannot be told.
  std::size_t size();

 private:
  friend class DataDirectory;
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  explicit DataFile(std::FILE* file) : file_(file) {}
  std::unique_ptr<std::FILE, Closer> file_;
};

// The folder is opened when the DataDirectory is made, and every file is
// opened inside that folder, whatever is put at `root` afterwards. Copies
// share the open folder; it is let go with the last of them.
class DataDirectory {
 public:
  explicit DataDirectory(std::filesystem::path root = ".");
  // Empty when the file cannot be opened for reading (missing, unreadable,
  // or not a regular file, a link being followed), and for every name when
  // the folder could not be opened.
  std::optional<DataFile> open(std::string_view name) const;
  // The path the folder was opened by.
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::shared_ptr<const HeldFolder> folder_;
};

}  // namespace bbsdir
