// Small data directories made on the fly for tests: a temporary folder that
// goes away with the fixture, and writers for the data file formats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "formats/criteria.h"
#include "formats/init_file.h"
#include "headless/headless_run.h"
#include "testing/temp_folder.h"

namespace bbsdir::testing {

class TempDataDir {
 public:
  TempDataDir() : folder_("bbsdir-test") {}

  const std::filesystem::path& path() const { return folder_.path(); }
  // Writes raw bytes under `name`.
  void write_raw(std::string_view name, std::string_view bytes) const;
  // Writes a scrambled string file holding `lines`, one stored string each.
  void write_strings(std::string_view name, std::initializer_list<std::string_view> lines) const;
  void write_strings(std::string_view name, const std::vector<std::string>& lines) const;
  // Writes `init` with these records (the count is records.size()).
  void write_init(const std::vector<DirectoryRecord>& records) const;
  void remove(std::string_view name) const;

 private:
  TempFolder folder_;
};

// An `init` whose count field says `count`, whatever the records that follow.
std::string init_with_count(int count, const std::vector<DirectoryRecord>& records);

// Records named "Board 0", "Board 1", ... with no category bits.
std::vector<DirectoryRecord> numbered_boards(int count);

// A complete small directory: init with `boards`, one-line intro, M1, M2, M3
// and a detail file per board ("Detail of Board i").
void write_basic_directory(const TempDataDir& dir, const std::vector<DirectoryRecord>& boards);

// Key scripts in PC form.
namespace keys {
inline constexpr int kUp[] = {0, 0x48};
inline constexpr int kDown[] = {0, 0x50};
inline constexpr int kLeft[] = {0, 0x4B};
inline constexpr int kRight[] = {0, 0x4D};
inline constexpr int kHome[] = {0, 0x47};
inline constexpr int kEnd[] = {0, 0x4F};
inline constexpr int kPgUp[] = {0, 0x49};
inline constexpr int kPgDn[] = {0, 0x51};
inline constexpr int kDelete[] = {0, 0x53};
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
}  // namespace keys

// Builds a key script from single bytes and two-byte extended keys.
class KeyScript {
 public:
  KeyScript& key(int byte) {
    bytes_.push_back(byte);
    return *this;
  }
  template <std::size_t N>
  KeyScript& key(const int (&extended)[N]) {
    bytes_.insert(bytes_.end(), extended, extended + N);
    return *this;
  }
  KeyScript& repeat(int times, const int (&extended)[2]) {
    for (int i = 0; i < times; ++i)
      key(extended);
    return *this;
  }
  KeyScript& text(std::string_view s) {
    for (char c : s)
      bytes_.push_back(static_cast<unsigned char>(c));
    return *this;
  }
  KeyScript& brk() { return key(kBreakRequested); }
  operator std::vector<int>() const { return bytes_; }

 private:
  std::vector<int> bytes_;
};

// Runs the program headless on `folder`: a Space answers the intro, then `keys`.
HeadlessRun run_after_intro(const std::filesystem::path& folder, const std::vector<int>& keys);

// Text of `row` from `column` on, `length` characters (UTF-8 of CP437 glyphs).
std::string text_at(const Frame& frame, int column, int row, int length);
// Row text with trailing blanks removed.
std::string trimmed_row(const Frame& frame, int row);

// The bytes of `values`, each taken as one byte (for protocol bytes in tables).
std::string byte_string(std::initializer_list<int> values);

// `text` as one word of a sh command line, whatever it holds.
std::string shell_quoted(std::string_view text);
// The same for a path.
std::string quoted_path(const std::filesystem::path& path);

// Runs a sh command line; its exit status (128 + signal if killed).
int run_shell(const std::string& command);

// Every file under `folder`, by its path inside it, with its bytes.
std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder);

// A program of the build under test (BBSDIR_BUILD, else ./build).
std::filesystem::path program_in_build(const std::string& name = "bbsdir");

// Puts the folder at `staged` in the place of the folder at `live`, as a
// publisher does: exchanged in one step, or by renames where the file system
// cannot exchange. Afterwards `staged` names the old folder. Throws on failure.
void swap_in_folder(const std::filesystem::path& live, const std::filesystem::path& staged);

}  // namespace bbsdir::testing
