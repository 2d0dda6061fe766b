// bbsdir's benchmarks, each figure beside its peer measured in the same run:
//   1. bytes sent per presentation, against ncurses drawing the same frames;
//   2. CPU time per presentation, the same;
//   3. key to screen on a pseudo-terminal, against an ncurses program
//      replaying the same frames;
//   4. start-up time and peak memory, against less;
//   5. loading the largest directory and redrawing its menu;
//   6. writing the web edition of 1,000 boards, and its weight;
//   7. 200 telnet callers at once beside one alone;
//   8. importing a list of 1,000 boards and building it, against parsing it.
// Prints one table. See bench/README.md for the method.
#include <curses.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "browser/menu.h"
#include "browser/session.h"
#include "console/frontend.h"
#include "console/pc_console.h"
#include "curses_painter.h"
#include "formats/criteria.h"
#include "formats/init_file.h"
#include "import_bench.h"
#include "probe_bench.h"
#include "pty_session.h"
#include "telnet_callers.h"
#include "terminal/renderer.h"
#include "web_bench.h"

namespace bbsdir::bench {

namespace {

using namespace std::chrono_literals;

// This sequence ends every frame of both contenders. read_until waits for it to know that a frame
// has been drawn completely.
constexpr std::string_view kFrameEnd = "\x1b[?2026l";
constexpr int kBoards = 300;
constexpr int kTelnetCallers = 200;

// ---------------------------------------------------------------- the table

void heading(const std::string& text) {
  std::printf("\n%s\n", text.c_str());
}

void header_row() {
  std::printf("%-46s %12s %12s %8s\n", "", "bbsdir", "peer", "ratio");
}

// The ratio column is ours divided by peer, and shows 0.00 when the peer figure is not positive
// instead of dividing by it. Both figures use one printf format, which is %12.0f unless the caller
// gives another.
void row(const std::string& label, double ours, double peer, const char* format = "%12.0f") {
  char ours_text[32], peer_text[32];
  std::snprintf(ours_text, sizeof ours_text, format, ours);
  std::snprintf(peer_text, sizeof peer_text, format, peer);
  std::printf("  %-44s %12s %12s %8.2f\n", label.c_str(), ours_text, peer_text,
              peer > 0 ? ours / peer : 0.0);
}

// CPU time of the whole process, in seconds. It is used for every CPU figure, so time spent
// blocked or waiting is not counted.
double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ------------------------------------------------------ renderers side by side

// ncurses on its own screen writing to `out`, as on an 80 x 25 xterm-256color.
class CursesScreen {
 public:
  // newterm makes a separate SCREEN that writes to `out` and reads from /dev/null, so no keys ever
  // arrive. set_term makes it current for the painter and for refresh.
  explicit CursesScreen(std::FILE* out) : out_(out) {
    input_ = std::fopen("/dev/null", "r");
    screen_ = newterm("xterm-256color", out_, input_);
    if (screen_ == nullptr) throw std::runtime_error("ncurses cannot start on xterm-256color");
    set_term(screen_);
    painter_ = std::make_unique<CursesPainter>();
  }
  // endwin runs before delscreen, and the input stream is closed last. `out` stays open for the
  // caller, which still reads its position or closes it.
  ~CursesScreen() {
    endwin();
    delscreen(screen_);
    std::fclose(input_);
  }

  // The fflush pushes the output ncurses has buffered for this frame into the descriptor, so the
  // offset read next counts it.
  void present(const Frame& frame) {
    painter_->paint(frame);
    refresh();
    std::fflush(out_);
  }
  // The next present draws everything anew, as after a clear.
  void forget() { clearok(curscr, TRUE); }

 private:
  std::FILE* out_;
  std::FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::unique_ptr<CursesPainter> painter_;
};

long file_position(std::FILE* file) {
  // Reads the offset of the underlying descriptor, which present's fflush has brought level with
  // every byte written.
  return static_cast<long>(::lseek(fileno(file), 0, SEEK_CUR));
}

struct ByteCounts {
  std::vector<std::size_t> per_frame;
};

// Each frame is rendered against the one before it, with a single Pen carried through. Each count
// is therefore what a terminal would receive at that point in the sequence. The first frame is
// rendered with no previous frame.
ByteCounts bbsdir_bytes(const RecordedSession& session) {
  ByteCounts counts;
  Pen pen;
  const Frame* previous = nullptr;
  for (const Frame& frame : session.frames) {
    counts.per_frame.push_back(render_frame(previous, frame, pen).size());
    previous = &frame;
  }
  return counts;
}

// A temporary file holds ncurses's output. The offset difference around each present is that
// frame's byte count, so ncurses's set-up output lands in the first count. The inner scope ends
// the screen before the file is closed.
ByteCounts curses_bytes(const RecordedSession& session) {
  ByteCounts counts;
  std::FILE* out = std::tmpfile();
  {
    CursesScreen screen(out);
    long before = file_position(out);
    for (const Frame& frame : session.frames) {
      screen.present(frame);
      const long after = file_position(out);
      counts.per_frame.push_back(static_cast<std::size_t>(after - before));
      before = after;
    }
  }
  std::fclose(out);
  return counts;
}

void report_bytes(const RecordedSession& session) {
  const ByteCounts ours = bbsdir_bytes(session);
  const ByteCounts peer = curses_bytes(session);
  heading("1. Bytes sent per presentation (peer: ncurses " + std::string(NCURSES_VERSION) +
          ", same frames)");
  header_row();
  std::size_t our_total = 0, peer_total = 0;
  for (std::size_t i = 0; i < ours.per_frame.size(); ++i) {
    our_total += ours.per_frame[i];
    peer_total += peer.per_frame[i];
  }
  row("whole sequence, " + std::to_string(session.frames.size()) + " frames (bytes)",
      static_cast<double>(our_total), static_cast<double>(peer_total));
  // session.kinds pairs index for index with the frames and with both count vectors. The mean is
  // taken per kind, and kinds with no frames are skipped.
  for (int k = 0; k < kFrameKinds; ++k) {
    std::size_t count = 0, our_sum = 0, peer_sum = 0;
    for (std::size_t i = 0; i < session.kinds.size(); ++i) {
      if (static_cast<int>(session.kinds[i]) != k) continue;
      ++count;
      our_sum += ours.per_frame[i];
      peer_sum += peer.per_frame[i];
    }
    if (count == 0) continue;
    const auto n = static_cast<double>(count);
    row(std::string(kind_name(static_cast<FrameKind>(k))) + ", mean of " + std::to_string(count),
        static_cast<double>(our_sum) / n, static_cast<double>(peer_sum) / n, "%12.1f");
  }
  std::printf(
      "  (ncurses's terminal set-up, about 60 bytes, goes out with its first frame\n"
      "   and is counted there; bbsdir's, 14 bytes, is not counted)\n");
}

// Runs `pass` enough times for about `budget` seconds of CPU; the CPU time
// per call of `pass` in seconds.
template <typename Pass>
double cpu_per_pass(Pass pass, double budget) {
  // One trial pass sets the loop length. With a budget of 1.5 s and a 10 ms pass, 150 repetitions
  // follow. At least 3 always run, and the trial is floored at one microsecond so a very fast pass
  // never divides by zero. The trial pass is not part of the returned mean.
  const double start = cpu_seconds();
  pass();
  const double once = std::max(cpu_seconds() - start, 1e-6);
  const int repetitions = std::max(3, static_cast<int>(budget / once));
  const double begin = cpu_seconds();
  for (int i = 0; i < repetitions; ++i)
    pass();
  return (cpu_seconds() - begin) / repetitions;
}

void report_cpu(const RecordedSession& session) {
  // Both sides write to /dev/null, so the figures measure producing the output rather than
  // displaying it.
  const int sink = ::open("/dev/null", O_WRONLY);
  const double frames = static_cast<double>(session.frames.size());
  const auto bbsdir_pass = [&](OutputProfile profile) {
    return cpu_per_pass(
        [&] {
          Pen pen;
          const Frame* previous = nullptr;
          for (const Frame& frame : session.frames) {
            const std::string bytes = render_frame(previous, frame, pen, profile);
            if (::write(sink, bytes.data(), bytes.size()) < 0) std::perror("write");
            previous = &frame;
          }
        },
        1.5);
  };
  const double ours = bbsdir_pass(OutputProfile::kUtf8);
  // What a caller with a BBS terminal program is sent: the ANSI-BBS set,
  // where blanks are erased only to the end of a row.
  const double ours_cp437 = bbsdir_pass(OutputProfile::kCp437);
  double peer = 0;
  {
    // ncurses gets its own stream on a duplicate of the sink, so closing that stream leaves `sink`
    // open for the close below.
    std::FILE* out = ::fdopen(::dup(sink), "w");
    CursesScreen screen(out);
    peer = cpu_per_pass(
        [&] {
          screen.forget();  // each pass starts from a clear screen, as bbsdir's does
          for (const Frame& frame : session.frames)
            screen.present(frame);
        },
        1.5);
    std::fclose(out);
  }
  ::close(sink);
  heading("2. CPU time per presentation (same sequence, output to /dev/null)");
  header_row();
  row("mean per frame (microseconds)", ours / frames * 1e6, peer / frames * 1e6, "%12.1f");
  row("whole sequence (milliseconds)", ours * 1e3, peer * 1e3, "%12.3f");
  // ncurses is measured only once, so the cp437 row compares against the same peer figure as the
  // first row.
  row("mean per frame, cp437 for BBS clients (us)", ours_cp437 / frames * 1e6, peer / frames * 1e6,
      "%12.1f");
}

// ------------------------------------------------------------ pseudo-terminal

// BBSDIR_BENCH_PROGRAM names another build of bbsdir to measure.
const std::string kProgram =
    std::getenv("BBSDIR_BENCH_PROGRAM") ? std::getenv("BBSDIR_BENCH_PROGRAM") : BBSDIR_PROGRAM;
const std::string kCursesPeer = BBSDIR_CURSES_PEER;

// Walks PATH, or /usr/bin:/bin when PATH is unset, and returns the first executable match. Because
// start may equal dirs.size(), a trailing empty entry is also tried, as "/name".
std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  throw std::runtime_error(name + " is not installed");
}

// A program measured on the pseudo-terminal and how to talk to it.
struct Contender {
  std::vector<std::string> argv;
  std::string frame_end;  // what ends every frame it draws
  std::string down;       // the bytes of Down arrow in its keypad mode
};

// Both programs run side by side and take their marker moves in turn, so
// that whatever else the machine is doing falls on both alike.
struct MarkerMoves {
  std::array<std::vector<double>, 2> samples;  // milliseconds, per move
  std::array<double, 2> cpu_ms{};              // each program's own CPU time over its whole run
};

// Start-up expects two frames from each program: the intro, then the menu after 'x'. The comma
// expression sends 'x' between the two reads within one condition, and its `false` keeps it from
// changing the result.
MarkerMoves marker_moves(const std::array<Contender, 2>& contenders,
                         const std::filesystem::path& folder, int moves) {
  std::array<std::unique_ptr<PtySession>, 2> sessions;
  for (int c = 0; c < 2; ++c) {
    const Contender& who = contenders[c];
    sessions[c] = std::make_unique<PtySession>(who.argv, folder);
    if (!sessions[c]->read_until(who.frame_end, 5s) || (sessions[c]->write("x"), false) ||
        !sessions[c]->read_until(who.frame_end, 5s)) {
      throw std::runtime_error(who.argv[0] + " did not show its menu");
    }
  }
  MarkerMoves result;
  auto& samples = result.samples;
  // The two programs alternate move by move. Each sample runs from the write of Down to the end of
  // the frame it brings.
  for (int i = 0; i < moves; ++i) {
    for (int c = 0; c < 2; ++c) {
      const auto start = Clock::now();
      sessions[c]->write(contenders[c].down);
      if (!sessions[c]->read_until(contenders[c].frame_end, 2s)) {
        throw std::runtime_error(contenders[c].argv[0] + " lost a marker move");
      }
      samples[c].push_back(milliseconds_since(start));
    }
  }
  for (int c = 0; c < 2; ++c) {
    // One frame a key: a frame left over would have made the timings too short.
    if (sessions[c]->read_until(contenders[c].frame_end, 100ms)) {
      throw std::runtime_error(contenders[c].argv[0] + " drew more frames than it was sent keys");
    }
    // Esc ends the program. The returned rusage is summed as user plus system time, with seconds
    // scaled by 1e3 and microseconds by 1e-3 to give milliseconds.
    sessions[c]->write("\x1b");
    const rusage usage = sessions[c]->wait_exit(5s);
    result.cpu_ms[c] = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
  }
  return result;
}

// Each run starts a fresh program and times only the Esc from the menu to the farewell frame. Any
// wait the program makes after a lone Esc byte is therefore inside the sample.
std::vector<double> lone_escapes(const Contender& who, const std::filesystem::path& folder,
                                 int runs) {
  std::vector<double> samples;
  for (int run = 0; run < runs; ++run) {
    PtySession session(who.argv, folder);
    if (!session.read_until(who.frame_end, 5s)) throw std::runtime_error("no intro");
    session.write("x");
    if (!session.read_until(who.frame_end, 5s)) throw std::runtime_error("no menu");
    const auto start = Clock::now();
    session.write("\x1b");
    if (!session.read_until(who.frame_end, 5s)) throw std::runtime_error("no farewell");
    samples.push_back(milliseconds_since(start));
    session.wait_exit(5s);
  }
  return samples;
}

void report_key_to_screen(const std::filesystem::path& folder,
                          const std::filesystem::path& frames) {
  const Contender ours{{kProgram}, std::string(kFrameEnd), "\x1b[B"};
  // ncurses asks for application cursor keys, so xterm sends Down as ESC O B.
  const Contender peer{{kCursesPeer, frames.string()}, std::string(kFrameEnd), "\x1bOB"};
  constexpr int kMoves = 500;
  // kMoves must stay equal to the 500 in the row labels below.
  const auto moves = marker_moves({ours, peer}, folder, kMoves);
  const Spread our_moves = spread(moves.samples[0]);
  const Spread peer_moves = spread(moves.samples[1]);
  // bbsdir is sampled 20 times and the peer 5 times, matching the "20 / 5" in the row label.
  const Spread our_escapes = spread(lone_escapes(ours, folder, 20));
  const Spread peer_escapes = spread(lone_escapes(peer, folder, 5));
  heading("3. Key to screen on a pseudo-terminal (peer: ncurses program replaying the frames)");
  header_row();
  row("Down arrow, median of 500 (ms)", our_moves.median, peer_moves.median, "%12.3f");
  row("Down arrow, 99th percentile (ms)", our_moves.p99, peer_moves.p99, "%12.3f");
  row("CPU of the whole run / moves (microseconds)", moves.cpu_ms[0] * 1e3 / kMoves,
      moves.cpu_ms[1] * 1e3 / kMoves, "%12.1f");
  row("lone Esc to farewell, median of 20 / 5 (ms)", our_escapes.median, peer_escapes.median,
      "%12.1f");
  row("lone Esc to farewell, 99th percentile (ms)", our_escapes.p99, peer_escapes.p99, "%12.1f");
  std::printf(
      "  (the Esc figures hold each program's wait for more bytes: bbsdir's 25 ms,\n"
      "   ncurses's default ESCDELAY of 1000 ms)\n");
}

// ------------------------------------------------------------ start-up, memory

// The session of the recorded sequence, as xterm sends its keys.
std::vector<std::string> terminal_session_keys() {
  // This follows the same path as record_session's script, using the bytes xterm sends: ESC [B for
  // Down and ESC [6~ for PgDn. There is no Esc at the end, because peak_memory_kb sends its own
  // quit key.
  std::vector<std::string> keys = {"x"};
  for (int i = 0; i < 50; ++i)
    keys.push_back("\x1b[B");
  for (int i = 0; i < 10; ++i)
    keys.push_back("\x1b[6~");
  keys.insert(keys.end(), {"\r", "x", "s"});
  for (int page = 0; page < 3; ++page) {
    keys.insert(keys.end(), {" ", "\x1b[B", " "});
    if (page < 2) keys.push_back("\x1b[6~");
  }
  keys.push_back("\r");
  return keys;
}

double start_up_ms(const Contender& who, const std::filesystem::path& folder) {
  // The clock starts before the session is created, so process start and the first frame are both
  // timed. The session is then left to its destructor.
  const auto start = Clock::now();
  PtySession session(who.argv, folder);
  if (!session.read_until(who.frame_end, 5s)) throw std::runtime_error("no first screen");
  return milliseconds_since(start);
}

long peak_memory_kb(const Contender& who, const std::filesystem::path& folder,
                    const std::vector<std::string>& keys, const std::string& quit) {
  PtySession session(who.argv, folder);
  if (!session.read_until(who.frame_end, 5s)) throw std::runtime_error("no first screen");
  for (const std::string& key : keys) {
    session.write(key);
    // Every key must bring a frame within 2 s. The peak is read before the quit key, while the
    // program is still running.
    if (!session.read_until(who.frame_end, 2s)) {
      throw std::runtime_error(who.argv[0] + " did not answer a key of the scripted session");
    }
  }
  const long peak = session.peak_memory_kb();
  session.write(quit);
  session.wait_exit(5s);
  return peak;
}

void write_text_file(const std::filesystem::path& file, std::uintmax_t size) {
  std::string text;
  // Lines of 75 bytes are appended until the text reaches `size`, then the text is cut to exactly
  // `size` bytes. less thus opens a file as large as the whole bbsdir folder.
  for (int line = 0; text.size() < size; ++line) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer,
                  "%05d  Board number %-5d  (555) 01%02d-%04d  2400/14400  files, mail, games\n",
                  line, line, line % 100, line % 10000);
    text += buffer;
  }
  text.resize(static_cast<std::size_t>(size));
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));
}

void report_start_up(const std::filesystem::path& folder) {
  ScratchFolder text_folder("less");
  const std::uintmax_t size = folder_size(folder);
  write_text_file(text_folder.path() / "boards.txt", size);
  // A prompt of plain letters marks every screen less has finished.
  const std::string prompt = "LESSBENCHDONE";
  const Contender ours{{kProgram}, std::string(kFrameEnd), "\x1b[B"};
  // -Ps sets less's short prompt to the marker, so read_until can tell when each of its screens is
  // finished.
  const Contender less{{find_program("less"), "-Ps" + prompt, "boards.txt"}, prompt, "\x1bOB"};
  constexpr int kRuns = 40;
  std::vector<double> our_times, less_times;
  // The two programs start in turn within each run, so background load falls on both alike.
  for (int i = 0; i < kRuns; ++i) {
    our_times.push_back(start_up_ms(ours, folder));
    less_times.push_back(start_up_ms(less, text_folder.path()));
  }
  const long our_memory = peak_memory_kb(ours, folder, terminal_session_keys(), "\x1b");
  // less gets only the 50 Downs and 10 PgDns, then q. bbsdir gets the whole scripted session, then
  // Esc.
  std::vector<std::string> less_keys;
  for (int i = 0; i < 50; ++i)
    less_keys.push_back(less.down);
  for (int i = 0; i < 10; ++i)
    less_keys.push_back("\x1b[6~");
  const long less_memory = peak_memory_kb(less, text_folder.path(), less_keys, "q");
  const Spread ours_spread = spread(our_times);
  const Spread less_spread = spread(less_times);
  heading("4. Start-up and memory (peer: less on a " + std::to_string(size / 1024) +
          " KiB text file)");
  header_row();
  row("exec to first screen, median of 40 (ms)", ours_spread.median, less_spread.median, "%12.2f");
  row("exec to first screen, 99th percentile (ms)", ours_spread.p99, less_spread.p99, "%12.2f");
  row("peak resident memory, scripted session (KiB)", static_cast<double>(our_memory),
      static_cast<double>(less_memory));
}

// --------------------------------------------------------------------- scale

// Keys from a script; each frame is rendered as the terminal front end
// would, and the time of every key read is noted.
class TimingFrontend : public Frontend {
 public:
  explicit TimingFrontend(std::vector<int> keys) : keys_(std::move(keys)) {}

  void present(const Frame& frame) override {
    // Counts what each frame costs in bytes against the last frame shown. The first frame has no
    // previous frame.
    bytes_ += render_frame(shown_ ? &frame_ : nullptr, frame, pen_).size();
    frame_ = frame;
    shown_ = true;
  }
  int read_byte() override {
    // A time is noted at every read that starts a key, but not at the scan code that follows a
    // zero byte, so an extended key gets one timestamp. It is noted even after the keys run out,
    // so the final wait is timed, and menu_entry_ms, which has no keys, still gets a first time.
    if (!scan_code_next_) key_times_.push_back(cpu_seconds());
    if (next_ >= keys_.size()) return kEndOfInput;
    const int key = keys_[next_++];
    scan_code_next_ = key == 0 && !scan_code_next_;
    return key;
  }
  double first_key_time() const { return key_times_.at(0); }
  // CPU time between one key and the next, in milliseconds.
  std::vector<double> intervals() const {
    std::vector<double> out;
    for (std::size_t i = 1; i < key_times_.size(); ++i)
      out.push_back((key_times_[i] - key_times_[i - 1]) * 1e3);
    return out;
  }

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
  bool scan_code_next_ = false;
  std::vector<double> key_times_;
  Frame frame_;
  bool shown_ = false;
  Pen pen_;
  std::size_t bytes_ = 0;
};

// Median time of a menu redraw on the last pages: End, then PgUp and PgDn in turn.
double menu_redraw_ms(const std::filesystem::path& folder, const DirectoryTable& table,
                      const Criteria& criteria, int redraws, int* matched) {
  std::vector<int> keys = {0, 0x4F};
  // After the End key, even i sends 0x49 and odd i sends 0x51, so 1000 redraws are 500 of each.
  for (int i = 0; i < redraws; ++i) {
    keys.push_back(0);
    keys.push_back(i % 2 ? 0x51 : 0x49);
  }
  TimingFrontend frontend(keys);
  PcConsole console(frontend);
  Session session(console, DataDirectory(folder));
  session.table = table;
  session.criteria = criteria;
  run_menu(session);  // ends when the scripted keys run out
  *matched = 0;
  // matched is counted over the whole table, separately from the menu run, for the row labels.
  for (const DirectoryRecord& record : table.records)
    *matched += matches(record, criteria) ? 1 : 0;
  std::vector<double> intervals = frontend.intervals();
  intervals.erase(intervals.begin());  // the first holds the menu's own start
  return spread(intervals).median;
}

// Median CPU time from entering the menu (the selection's matches listed,
// the first page drawn and rendered) to its first key wait.
double menu_entry_ms(const std::filesystem::path& folder, const DirectoryTable& table,
                     const Criteria& criteria, int runs) {
  std::vector<double> samples;
  for (int run = 0; run < runs; ++run) {
    TimingFrontend frontend({});
    PcConsole console(frontend);
    Session session(console, DataDirectory(folder));
    session.table = table;
    session.criteria = criteria;
    // A fresh frontend and session are made per run. The span from just before run_menu to the
    // first read covers entering the menu up to its first key wait.
    const double start = cpu_seconds();
    run_menu(session);  // ends at its first key wait: there are no keys
    samples.push_back((frontend.first_key_time() - start) * 1e3);
  }
  return spread(samples).median;
}

// The file read in one block and decoded: what loading costs without the
// byte-at-a-time reads.
DirectoryTable read_whole(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(file));
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) {
    throw std::runtime_error("cannot read " + file.string());
  }
  std::fclose(in);
  DirectoryTable table;
  // The first two bytes are the record count, low byte first. Record i starts at byte 2 + i *
  // kRecordSize.
  const int count = bytes[0] | bytes[1] << 8;
  table.records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    table.records.push_back(decode_record(std::span<const std::uint8_t, kRecordSize>(
        bytes.data() + 2 + i * kRecordSize, kRecordSize)));
  }
  return table;
}

void report_scale() {
  ScratchFolder folder("scale");
  // The 24-board directory supplies the screens. write_init then replaces its init with
  // kMaxRecords records, so loading and the menu work on the largest table while detail files
  // exist only for the first 24 boards.
  write_sample_directory(folder.path(), 24);
  write_init(folder.path(), kMaxRecords);
  const DataDirectory files(folder.path());
  constexpr int kLoads = 30;
  std::vector<double> loads, whole_reads;
  std::optional<DirectoryTable> table;
  for (int i = 0; i < kLoads; ++i) {
    table.reset();  // the old table's release is not part of the load
    double start = cpu_seconds();
    if (auto init = load_init(files)) table = DirectoryTable{std::move(init->records)};
    loads.push_back((cpu_seconds() - start) * 1e3);
    start = cpu_seconds();
    const DirectoryTable whole = read_whole(folder.path() / "init");
    whole_reads.push_back((cpu_seconds() - start) * 1e3);
    // Each pass checks that both readers saw every one of the kMaxRecords records.
    if (!table || whole.count() != table->count() || table->count() != kMaxRecords) {
      throw std::runtime_error("the large directory did not load whole");
    }
  }
  Criteria selection;
  selection.wanted = {0x00000003, 0x00000011, 0x00000100};
  int matched = 0, all = 0;
  constexpr int kRedraws = 1000;
  const double with_selection =
      menu_redraw_ms(folder.path(), *table, selection, kRedraws, &matched);
  const double without = menu_redraw_ms(folder.path(), *table, Criteria{}, kRedraws, &all);
  const double entry_with = menu_entry_ms(folder.path(), *table, selection, 30);
  const double entry_without = menu_entry_ms(folder.path(), *table, Criteria{}, 30);
  heading("5. Scale: " + std::to_string(kMaxRecords) + " records");
  header_row();
  row("load init, CPU ms, median of 30", spread(loads).median, spread(whole_reads).median,
      "%12.2f");
  row("menu entry, " + std::to_string(matched) + " selected (CPU ms)", entry_with, entry_without,
      "%12.3f");
  row("menu redraw, " + std::to_string(matched) + " selected (CPU ms)", with_selection, without,
      "%12.3f");
  std::printf(
      "  (load peer: the file read in one block and decoded. Entry: listing the\n"
      "   matches and drawing the first page, median of 30. Redraw: screen model\n"
      "   and rendered bytes per PgUp/PgDn on the last pages, median of %d.\n"
      "   Menu peers: the same with no selection, all %d listed)\n",
      kRedraws, all);
}

}  // namespace

void report_import() {
  // The 1,000-board list is measured 11 times and the 32,767-board list once, each in its own
  // scratch folder. parse_ms is the peer for both the import and the build rows.
  constexpr int kListBoards = 1000, kLargest = 32767;
  ScratchFolder scratch("import");
  const ImportFigures figures = measure_import(scratch.path(), kListBoards, 11);
  heading("8. Import of an invented " + std::to_string(kListBoards) +
          "-board JSON list (peer: nlohmann::json::parse of the same file)");
  header_row();
  row("import into a source tree, median of 11 (ms)", figures.import_ms, figures.parse_ms,
      "%12.1f");
  row("build of that tree, median of 11 (ms)", figures.build_ms, figures.parse_ms, "%12.1f");
  ScratchFolder largest("import-largest");
  const ImportFigures most = measure_import(largest.path(), kLargest, 1);
  row("import, " + std::to_string(kLargest) + " boards, once (ms)", most.import_ms, most.parse_ms,
      "%12.1f");
  row("build, " + std::to_string(kLargest) + " boards, once (ms)", most.build_ms, most.parse_ms,
      "%12.1f");
}

// The boards all on the loopback, inside a network namespace of its own:
// skipped, saying why, where this user may not make one.
void report_probe() {
  constexpr int kProbeBoards = 1000, kJobs = 64;
  constexpr double kTimeout = 1;
  heading("9. probe of " + std::to_string(kProbeBoards) + " loopback boards, --jobs " +
          std::to_string(kJobs) +
          " --timeout 1 (a third answering, silent, closed; peer: the "
          "ideal, boards / jobs x each outcome's time)");
  // The section runs only if unshare --net can create a network namespace for this user, which its
  // exit status shows.
  if (std::system("unshare --net true 2>/dev/null") != 0) {
    std::printf("  skipped: this user may not make a network namespace (unshare --net)\n");
    return;
  }
  ScratchFolder scratch("probe");
  const ProbeFigures figures =
      measure_probe(scratch.path(), BBSDIR_DATA_TOOL, BBSDIR_MEASURED_RUN,
                    std::filesystem::path(BBSDIR_SOURCE_DIR) / "tests/probe/loopback_boards.py",
                    kProbeBoards, kJobs, kTimeout);
  // The time outside the calls is added to the ideal, so the whole-probe peer carries the same
  // reading and writing cost.
  const double rewrite_s = figures.wall_s - figures.calls_s;
  header_row();
  row("wall time, whole probe (s)", figures.wall_s, figures.ideal_s + rewrite_s, "%12.2f");
  row("wall time, the calls alone (s)", figures.calls_s, figures.ideal_s, "%12.2f");
  std::printf("  %-44s %12.2f\n", "reading, recomposing, writing the tree (s)", rewrite_s);
  std::printf("  %-44s %12.2f\n", "CPU time, user + system (s)", figures.cpu_s);
  std::printf("  %-44s %12ld\n", "peak memory (KB)", figures.peak_kb);
  std::printf("  %-44s %12d\n", "boards answered", figures.answered);
}

// With section names on the command line (terminal, web, callers, import,
// probe),
// only those sections run.
bool wanted(const std::vector<std::string>& sections, const char* name) {
  // An empty list runs every section. Otherwise only the sections whose names match exactly are
  // run.
  return sections.empty() || std::find(sections.begin(), sections.end(), name) != sections.end();
}

// The environment is fixed before anything starts. ESCDELAY is removed so ncurses keeps its
// default, and TERM, LINES and COLUMNS match the 80 x 25 xterm-256color screen the figures assume.
// Programs started on pseudo-terminals inherit these settings.
int run(const std::vector<std::string>& sections) {
  ::unsetenv("ESCDELAY");
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  std::setlocale(LC_ALL, "C.UTF-8");

  // The data folder, its recorded session and the peer's frame file are made once, whichever
  // sections are chosen. report_scale, report_import and report_probe make folders of their own.
  ScratchFolder data("data");
  write_sample_directory(data.path(), kBoards);
  const RecordedSession session = record_session(data.path());
  ScratchFolder peer("peer");
  const std::filesystem::path frames = peer.path() / "marker-frames.bin";
  // This file is passed to the ncurses peer as its argument in report_key_to_screen.
  save_frames(frames, record_marker_moves(data.path(), 60));

  std::printf("bbsdir bench: 80x25, TERM=xterm-256color, %d boards; ratio = bbsdir / peer\n",
              kBoards);
  if (wanted(sections, "terminal")) {
    report_bytes(session);
    report_cpu(session);
    // stdout is flushed after each section, so every table appears before the next, slower
    // measurement begins.
    std::fflush(stdout);
    report_key_to_screen(data.path(), frames);
    std::fflush(stdout);
    report_start_up(data.path());
    std::fflush(stdout);
    report_scale();
    std::fflush(stdout);
  }
  if (wanted(sections, "web")) {
    report_web();
    std::fflush(stdout);
  }
  if (wanted(sections, "callers")) {
    // Both engines are run with the same directory, program and 200 callers.
    report_telnet_callers(data.path(), kProgram, kTelnetCallers, Engine::kSocat);
    std::fflush(stdout);
    report_telnet_callers(data.path(), kProgram, kTelnetCallers, Engine::kSocketActivate);
    std::fflush(stdout);
  }
  if (wanted(sections, "import")) {
    report_import();
    std::fflush(stdout);
  }
  if (wanted(sections, "probe")) report_probe();
  return 0;
}

}  // namespace bbsdir::bench

// The arguments after the program name are section names. Any exception ends the run with its
// message on stderr and exit status 1.
int main(int argc, char** argv) {
  try {
    return bbsdir::bench::run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bbsdir-bench: %s\n", error.what());
    return 1;
  }
}
