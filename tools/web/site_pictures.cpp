#include "tools/web/site_pictures.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "console/bin_dump.h"
#include "tools/base/file_io.h"
#include "tools/picture/cell_drawings.h"

namespace bbsdir::web {

namespace fs = std::filesystem;

namespace {

// Deflating is most of a picture's cost once its cells are drawn. zlib's
// fastest level makes the same pixels in pictures about a quarter larger
// than level 4 (4.5 KB for 3.5 on the bench's detail screens) and takes the
// web edition of 1,000 boards from 1.26 s to 1.06-1.13 s; a board page
// weighs more than its picture either way.
constexpr int kPictureCompression = 1;

// FNV-1a, 64 bits: the name only has to tell screens apart.
std::string dump_hash(const Frame& frame) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char byte : to_bin(frame)) {
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= 0x100000001b3ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

std::vector<std::string> picture_files(const std::vector<const Frame*>& frames) {
  std::vector<std::string> names;
  names.reserve(frames.size());
  for (const Frame* frame : frames)
    names.push_back("pictures/" + dump_hash(*frame) + ".png");
  return names;
}

bool add_pictures(const std::vector<const Frame*>& frames,
                  const std::optional<fs::path>& earlier_site, SiteFiles& files,
                  std::string& error) {
  const std::vector<std::string> names = picture_files(frames);
  // One frame for each picture not yet at hand.
  std::map<std::string, const Frame*> to_draw;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (files.count(names[i]) || to_draw.count(names[i])) continue;
    if (earlier_site) {
      if (auto earlier = tools::read_whole_file(*earlier_site / names[i])) {
        files[names[i]] = std::move(*earlier);
        continue;
      }
    }
    to_draw[names[i]] = frames[i];
  }
  std::vector<std::pair<std::string, std::string>> work;  // name, .BIN dump
  for (const auto& [name, frame] : to_draw)
    work.emplace_back(name, to_bin(*frame));
  std::vector<std::string_view> dumps(work.size());
  std::transform(work.begin(), work.end(), dumps.begin(),
                 [](const auto& item) { return std::string_view(item.second); });
  tools::CellDrawings cells;
  std::string message;
  if (!cells.add(dumps, message)) {
    error = "pictures: error: " + message;
    return false;
  }
  std::vector<std::optional<std::string>> drawn(work.size());
  std::atomic<std::size_t> next{0};
  std::mutex error_lock;
  auto draw = [&] {
    for (std::size_t i; (i = next++) < work.size();) {
      drawn[i] = cells.picture(work[i].second, kPictureCompression);
      if (!drawn[i]) {
        std::lock_guard lock(error_lock);
        error = work[i].first + ": error: libpng cannot write the picture";
      }
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < workers && t < work.size(); ++t)
    threads.emplace_back(draw);
  draw();
  for (std::thread& thread : threads)
    thread.join();
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (!drawn[i]) return false;
    files[work[i].first] = std::move(*drawn[i]);
  }
  return true;
}

}  // namespace bbsdir::web
