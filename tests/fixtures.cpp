/*
 * Builds test data directories and reads back screens and folders. Every writer ends in write_raw,
 * which truncates, so writing the same name twice keeps only the last contents.
 */
#include "fixtures.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "console/cp437.h"
#include "formats/data_names.h"
#include "formats/scramble.h"
#include "headless/headless_frontend.h"
#include "testing/file_text.h"

namespace bbsdir::testing {

namespace {

// The programs the tests start choose their output from the locale, and
// some tests read files from the source folder: both are set here, for
// every test however it is started (through ctest or on its own).
[[maybe_unused]] const bool kEnvironmentSet = [] {
  ::setenv("LC_ALL", "C.UTF-8", 1);
#ifdef BBSDIR_SOURCE_DIR
  ::setenv("BBSDIR_SOURCE", BBSDIR_SOURCE_DIR, 0);
#endif
  // The value exists only to run the lambda at static initialisation, before any test; LC_ALL is
  // overwritten (flag 1), while a BBSDIR_SOURCE the caller already set is kept (flag 0).
  return true;
}();

}  // namespace

void TempDataDir::write_raw(std::string_view name, std::string_view bytes) const {
  // Binary mode writes the bytes with no newline translation.
  std::ofstream out(path() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDataDir::write_strings(std::string_view name,
                                std::initializer_list<std::string_view> lines) const {
  std::string bytes;
  // Each line becomes one stored string, appended in order.
  for (std::string_view line : lines)
    bytes += store_string(line);
  write_raw(name, bytes);
}

void TempDataDir::write_strings(std::string_view name,
                                const std::vector<std::string>& lines) const {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += store_string(line);
  write_raw(name, bytes);
}

void TempDataDir::write_init(const std::vector<DirectoryRecord>& records) const {
  write_raw("init", encode_directory(records));
}

void TempDataDir::remove(std::string_view name) const {
  // A missing file is no error here: remove then just returns false.
  std::filesystem::remove(path() / name);
}

std::string init_with_count(int count, const std::vector<DirectoryRecord>& records) {
  std::string bytes = encode_directory(records);
  // The count is stored little-endian in the first two bytes, e.g. 300 gives 0x2C then 0x01; bits
  // above 16 are lost.
  bytes[0] = static_cast<char>(count & 0xFF);
  bytes[1] = static_cast<char>((count >> 8) & 0xFF);
  return bytes;
}

std::vector<DirectoryRecord> numbered_boards(int count) {
  std::vector<DirectoryRecord> boards;
  for (int i = 0; i < count; ++i)
    boards.push_back({"Board " + std::to_string(i), 0, 0, 0});
  return boards;
}

void write_basic_directory(const TempDataDir& dir, const std::vector<DirectoryRecord>& boards) {
  dir.write_init(boards);
  dir.write_strings("intro", {"Welcome to the test directory"});
  dir.write_strings("M1", {"Menu background"});
  dir.write_strings("M2", {"Farewell from the test directory"});
  dir.write_strings("M3", {"Selection background"});
  for (std::size_t i = 0; i < boards.size(); ++i) {
    // The detail file of index i names its board, so a test can tell which detail screen is shown.
    dir.write_strings(detail_file_name(static_cast<int>(i)), {"Detail of " + boards[i].name});
  }
}

HeadlessRun run_after_intro(const std::filesystem::path& folder, const std::vector<int>& keys) {
  std::vector<int> all{' '};
  all.insert(all.end(), keys.begin(), keys.end());
  return run_headless(folder, all);
}

std::string text_at(const Frame& frame, int column, int row, int length) {
  std::string out;
  for (int c = column; c < column + length && c <= kColumns; ++c) {
    // One CP437 glyph may become several UTF-8 bytes, so the result can be longer than `length`
    // bytes; columns past kColumns are cut, e.g. starting at kColumns-2 with length 5 yields three
    // glyphs.
    out += cp437_to_utf8(frame.at(c, row).glyph);
  }
  return out;
}

std::string trimmed_row(const Frame& frame, int row) {
  std::string text = row_text(frame, row);
  // Only spaces are trimmed; an all-blank row gives "".
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

std::string byte_string(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

std::string shell_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Ends the quote, adds an escaped quote and reopens: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

std::string quoted_path(const std::filesystem::path& path) {
  return shell_quoted(std::string_view(path.string()));
}

int run_shell(const std::string& command) {
  const int status = std::system(command.c_str());
  // A normal exit gives its code; a kill by signal 9 gives 137, as shells report it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = file_text(entry.path());
  return files;
}

std::filesystem::path program_in_build(const std::string& name) {
  const char* build = std::getenv("BBSDIR_BUILD");
  // A relative BBSDIR_BUILD, or the default "build", is resolved against the current directory at
  // the time of the call.
  return std::filesystem::absolute(std::filesystem::path(build ? build : "build") / name);
}

void swap_in_folder(const std::filesystem::path& live, const std::filesystem::path& staged) {
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0) return;
  // EINVAL and ENOSYS mean the file system or kernel cannot exchange, so only they fall back to
  // renames.
  if (errno != EINVAL && errno != ENOSYS) {
    throw std::filesystem::filesystem_error("cannot exchange", staged, live,
                                            std::error_code(errno, std::generic_category()));
  }
  const std::filesystem::path aside = staged.string() + ".aside";
  // Between this rename and the next, `live` does not exist; e.g. site goes to site.new.aside,
  // site.new to site, then the aside to site.new.
  std::filesystem::rename(live, aside);
  std::filesystem::rename(staged, live);
  std::filesystem::rename(aside, staged);
}

}  // namespace bbsdir::testing
