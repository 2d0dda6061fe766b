#include "web_bench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_data.h"
#include "testing/file_text.h"
#include "tools/web/site_build.h"
#include "tools/web/site_output.h"

namespace bbsdir::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kWebBoards = 1000;
constexpr int kRuns = 5;

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// CPU time of the whole process, every thread, in milliseconds: less moved by
// other work on the machine than the wall clock.
double process_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Wall-clock milliseconds to build the site in memory and write it out; with
// `again`, over the earlier edition, whose pictures are taken over. Adds the
// CPU milliseconds it took to `cpu`.
double write_ms(const fs::path& data, const fs::path& out, bool pictures, bool again,
                std::vector<double>& cpu) {
  std::error_code ignored;
  if (!again) fs::remove_all(out, ignored);
  const double cpu_start = process_cpu_ms();
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  web::SiteOptions options;
  options.pictures = pictures;
  if (again) options.earlier_site = out;
  const auto files = web::build_site(data, options, error);
  if (!files || !web::save_site(*files, out, error)) throw std::runtime_error(error);
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  cpu.push_back(process_cpu_ms() - cpu_start);
  return wall;
}

struct Weight {
  std::uintmax_t largest_page = 0;
  std::string largest_page_name;
  std::uintmax_t largest_board_page = 0;
  std::uintmax_t pages = 0, pictures = 0, scripts = 0, fonts = 0, total = 0;
};

Weight weigh(const fs::path& site) {
  Weight weight;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    if (!entry.is_regular_file()) continue;
    const std::uintmax_t size = entry.file_size();
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    weight.total += size;
    if (extension == ".html") {
      weight.pages += size;
      if (size > weight.largest_page) {
        weight.largest_page = size;
        weight.largest_page_name = name;
      }
      if (name.starts_with("board-"))
        weight.largest_board_page = std::max(weight.largest_board_page, size);
    } else if (extension == ".png") {
      weight.pictures += size;
    } else if (extension == ".js" || extension == ".css") {
      weight.scripts += size;
    } else if (entry.path().parent_path().filename() == "fonts") {
      weight.fonts += size;
    }
  }
  return weight;
}

// Every file of `site`, by its path inside it.
std::vector<std::pair<fs::path, std::string>> files_of(const fs::path& site) {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    if (!entry.is_regular_file()) continue;
    files.emplace_back(fs::relative(entry.path(), site), testing::file_text(entry.path()));
  }
  return files;
}

// The floor for writing a site: the same files written into `out` one after
// another with open, write and close, then one syncfs, as the web command
// ends its own writing. Wall-clock milliseconds.
double floor_ms(const std::vector<std::pair<fs::path, std::string>>& files, const fs::path& out) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [relative, bytes] : files) {
    const fs::path path = out / relative;
    fs::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("cannot write " + path.string());
    ::close(fd);
  }
  const int folder = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::syncfs(folder);
  ::close(folder);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void line(const char* label, double value, const char* unit) {
  std::printf("  %-44s %12.1f %s\n", label, value, unit);
}

}  // namespace

void report_web() {
  ScratchFolder data("web-data");
  write_sample_directory(data.path(), kWebBoards);
  ScratchFolder out("web-out");
  std::vector<double> with_pictures, without, again, cpu_with, cpu_without, cpu_again;
  // Every run writes into a folder of its own, and nothing is removed until
  // the end: on ext4 without a journal, creating a file scans past every
  // inode removed in the last seconds (30 s and more while their blocks are
  // unwritten), so a run just after another's removal would pay for it.
  // Only the runs over an earlier edition remove one, as they must.
  auto folder = [&](const char* kind, int run) {
    return out.path() / (std::string(kind) + "-" + std::to_string(run));
  };
  for (int run = 0; run < kRuns; ++run)
    without.push_back(write_ms(data.path(), folder("plain", run), false, false, cpu_without));
  for (int run = 0; run < kRuns; ++run)
    with_pictures.push_back(write_ms(data.path(), folder("site", run), true, false, cpu_with));
  for (int run = 0; run < kRuns; ++run)
    again.push_back(write_ms(data.path(), folder("site", run), true, true, cpu_again));
  const auto site_files = files_of(folder("site", 0));
  std::vector<double> floor;
  for (int run = 0; run < kRuns; ++run)
    floor.push_back(floor_ms(site_files, folder("floor", run)));
  const Weight weight = weigh(folder("site", 0));
  std::printf(
      "\n6. Web edition: %d boards (bbsdir-data web), median of %d, wall clock, %u threads\n",
      kWebBoards, kRuns, std::thread::hardware_concurrency());
  line("site without pictures (ms)", median(without), "");
  line("site with a picture per board (ms)", median(with_pictures), "");
  line("again over that edition, pictures kept (ms)", median(again), "");
  std::printf("  %-44s %12.1f  (with pictures / floor: %.2f)\n",
              "floor: the same files written plainly (ms)", median(floor),
              median(with_pictures) / median(floor));
  line("CPU, all threads: without pictures (ms)", median(cpu_without), "");
  line("CPU, all threads: a picture per board (ms)", median(cpu_with), "");
  line("CPU, all threads: pictures kept (ms)", median(cpu_again), "");
  line("largest page (KiB)", weight.largest_page / 1024.0, weight.largest_page_name.c_str());
  line("largest board page (KiB)", weight.largest_board_page / 1024.0, "");
  line("all pages (KiB)", weight.pages / 1024.0, "");
  line("pictures (KiB)", weight.pictures / 1024.0, "");
  line("data.js, site.js, site.css (KiB)", weight.scripts / 1024.0, "");
  line("font and licence (KiB)", weight.fonts / 1024.0, "");
  line("whole site (KiB)", weight.total / 1024.0, "");
}

}  // namespace bbsdir::bench
