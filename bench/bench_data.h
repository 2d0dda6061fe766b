// The directories the benchmarks run on, made on the fly in a scratch folder,
// and the recorded frame sequences they present.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"
#include "testing/temp_folder.h"

namespace bbsdir::bench {

// A temporary folder named for the benchmarks and `tag`, gone with the object.
struct ScratchFolder : testing::TempFolder {
  explicit ScratchFolder(const std::string& tag) : TempFolder("bbsdir-bench-" + tag) {}
};

// A complete directory: `init` with `boards` records carrying category bits,
// a detail file per board, intro, M1, M2 and M3 screens in ANSI colour with
// box drawing, and the three selection pages.
void write_sample_directory(const std::filesystem::path& folder, int boards);

// Only `init`, with `records` records (the count field says so too).
void write_init(const std::filesystem::path& folder, int records);

// Total size of the files in `folder`.
std::uintmax_t folder_size(const std::filesystem::path& folder);

// What a frame of the recorded session shows.
enum class FrameKind {
  kIntro,
  kMenu,
  kMarker,
  kPageFlip,
  kDetail,
  kSelectPage,
  kToggle,
  kFarewell
};
constexpr int kFrameKinds = 8;
const char* kind_name(FrameKind kind);

struct RecordedSession {
  std::vector<Frame> frames;  // in the order a terminal presents them
  std::vector<FrameKind> kinds;
};

// Runs the browser headless on `folder`: intro, menu, 50 marker moves, 10
// page flips, a detail view and back, the selection pages with Space
// toggles, the menu with the selection in force, then Esc to the farewell.
RecordedSession record_session(const std::filesystem::path& folder);

// Intro, menu, `moves` marker moves and the farewell, for the key-to-screen
// peer, which replays them.
std::vector<Frame> record_marker_moves(const std::filesystem::path& folder, int moves);

// Frames to and from a file: per frame the 4,000 bytes of screen memory and
// the cursor's column and row.
void save_frames(const std::filesystem::path& file, const std::vector<Frame>& frames);
std::vector<Frame> load_frames(const std::filesystem::path& file);

}  // namespace bbsdir::bench
