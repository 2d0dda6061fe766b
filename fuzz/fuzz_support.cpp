/*
 * Holds the fuzz targets' failure report, their scratch folder, input splitting and the cursor
 * bounds check. fail prints the check, its place and the detail to standard error and aborts;
 * FUZZ_CHECK calls it. The folder is a function-local static built on the first get(). It lives
 * under /dev/shm when that is a writable directory, otherwise under the system temp folder, is
 * named by the process id, and is removed when static objects are destroyed at exit.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bbsdir::fuzz {

void fail(const char* check, const char* file, int line, std::string_view detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n  %.*s\n", file, line, check,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

ScratchFolder& ScratchFolder::get() {
  static ScratchFolder folder;
  return folder;
}

ScratchFolder::ScratchFolder() {
  // A memory-backed folder keeps thousands of inputs a second off the disk.
  std::error_code error;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
    base = std::filesystem::temp_directory_path();
  }
  path_ = base / ("bbsdir-fuzz-" + std::to_string(::getpid()));
  // Clears out a folder left by an earlier process that had the same id.
  std::filesystem::remove_all(path_, error);
  // Without an error code this throws if the folder cannot be made.
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::clear() {
  std::error_code error;
  // Errors go into `error` and are ignored; only the folder's entries are removed, and the folder
  // itself stays.
  for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) const {
  // Truncation makes each write replace the whole earlier file.
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good(), std::string("cannot write scratch file ") + std::string(name));
}

std::vector<std::string_view> split(std::string_view data, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = data.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at));
    // The parts are views into `data`, valid only while the input bytes live.
    data.remove_prefix(at + separator.size());
  }
  // The remainder is always a part, so an empty input gives one empty part and a trailing
  // separator gives an empty last part.
  parts.push_back(data);
  return parts;
}

void check_frame(const Frame& frame) {
  FUZZ_CHECK(frame.cursor_column >= 1 && frame.cursor_column <= kColumns,
             "cursor column " + std::to_string(frame.cursor_column));
  FUZZ_CHECK(frame.cursor_row >= 1 && frame.cursor_row <= kRows,
             "cursor row " + std::to_string(frame.cursor_row));
}

}  // namespace bbsdir::fuzz
