// The one way the toolkit writes an output, a file or a whole folder:
//
// - it is written beside its destination under a hidden staging name
//   (".NAME.bbsdir-XXXXXX"), closed, checked and synced, then renamed into
//   place (a file) or swapped in (a folder), so the destination holds the
//   earlier output or the new one, whole, never a mix or a part;
// - a symlink named as the destination is kept: the output goes to the
//   file or folder it points to; a device, FIFO or socket is refused;
// - one run at a time writes a destination: a second is told that another
//   run is writing it (the lock is a flock on ".NAME.bbsdir-lock", which
//   the kernel drops when a run dies however it dies);
// - a run holds a flock on its own staging file or folder while it writes,
//   so whatever the next run finds unlocked under a staging name was left
//   by a run that was killed, and is removed;
// - a folder swapped out stays beside the new one while a reader holds a
//   shared flock on it (the browser does, on the data folder it opened) and
//   is removed by the first run that finds it free, so a caller browsing a
//   data folder keeps the edition they started with.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace bbsdir::tools {

// Writes `bytes` as the file `destination`, whole or not at all. False with
// `error` ("PATH: cannot write it: reason") when it cannot.
bool write_output_file(const std::filesystem::path& destination, std::string_view bytes,
                       std::string& error);

// The same, or to `standard_output` when `destination` is "-".
bool write_output(const std::string& destination, std::string_view bytes,
                  std::ostream& standard_output, std::string& error);

// Whether an existing folder may be replaced by the new output; false with
// `error` set to say why not.
using MayReplace = std::function<bool(const std::filesystem::path& existing, std::string& error)>;

// A folder written whole: its files go into a staging folder beside the
// destination, which `commit` swaps in. Without a commit, the staging
// folder is removed and the destination stays as it was.
class FolderOutput {
 public:
  // Takes the destination's writer lock, removes what killed runs left
  // there, asks `may_replace` about an existing folder and makes the
  // staging folder. Empty with `error` set when any of it fails.
  static std::optional<FolderOutput> start(const std::filesystem::path& destination,
                                           const MayReplace& may_replace, std::string& error);

  FolderOutput(FolderOutput&& other) noexcept;
  FolderOutput& operator=(FolderOutput&&) = delete;
  FolderOutput(const FolderOutput&) = delete;
  FolderOutput& operator=(const FolderOutput&) = delete;
  ~FolderOutput();

  // Where the folder's files go until the commit.
  const std::filesystem::path& staging() const { return staging_; }
  // The destination, a symlink resolved to the folder it points to.
  const std::filesystem::path& destination() const { return destination_; }

  // Writes one file at `relative` inside the staging folder (its folders
  // are made as needed).
  bool write(const std::filesystem::path& relative, std::string_view bytes, std::string& error);

  // Makes a folder at `relative` inside the staging folder, empty as yet.
  bool make_folder(const std::filesystem::path& relative, std::string& error);

  // Brings into the staging folder whatever the destination holds under a
  // name that `keep` accepts (files by hard links where the file system
  // allows, else by copies; folders whole), so the new folder keeps it.
  bool carry_over(const std::function<bool(const std::string& name)>& keep, std::string& error);

  // Syncs the staging folder and swaps it in place of the destination.
  bool commit(std::string& error);

 private:
  FolderOutput() = default;
  void abandon();

  std::filesystem::path destination_;
  std::filesystem::path staging_;
  int lock_fd_ = -1;     // the writer lock, held to the end
  int staging_fd_ = -1;  // the staging folder, flocked while it is written
  bool committed_ = false;
};

}  // namespace bbsdir::tools
