/*
 * Builds a sample directory in a folder from seeded random records and hand-drawn ANSI screens,
 * records scripted headless browser sessions over it, and stores frames in a flat binary file.
 * make_records feeds both write_sample_directory and write_init from a fixed seed, so a given
 * board count always yields the same names and bits. Each screen is built as a vector of rows from
 * box, place and repeated, then written row by row through store_string by write_strings.
 * record_session and record_marker_moves pass script keys to run_headless and keep every frame it
 * waited on plus the final screen. save_frames and load_frames share one record layout: screen
 * bytes, then cursor column and row.
 */
#include "bench_data.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

#include "console/bin_dump.h"
#include "formats/criteria.h"
#include "formats/data_names.h"
#include "formats/init_file.h"
#include "formats/scramble.h"
#include "headless/headless_run.h"

namespace bbsdir::bench {

namespace {

// CP437 box drawing and shades.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kDouble = '\xCD', kSide = '\xBA', kSingle = '\xC4', kShade = '\xB1';
constexpr char kBlock = '\xDB';

// Truncates any existing file. The stream state is checked only after the write, so a failure to
// open or to write ends in the same exception, which names the file.
void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Each line goes through store_string, and the results are joined into one buffer with nothing
// added between them, then written in a single call.
void write_strings(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += store_string(line);
  write_file(file, bytes);
}

// ANSI cursor-position sequence, row first and then column, both 1-based: place(3, 4) gives ESC
// [3;4H.
std::string place(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string repeated(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// A double-line box from (left, top) of the given size in `colour` (SGR
// parameters), with `title` centred in its top edge; one string per row.
std::vector<std::string> box(int left, int top, int width, int height, const std::string& colour,
                             const std::string& title) {
  // inner is the width between the two corners. before is the left run of the top edge: half of
  // what the title leaves, with any odd remainder going to the right run. For width 80 and the
  // 21-character title " The Board Directory ", inner is 78, before is 28 and the right run is 29.
  std::vector<std::string> rows;
  const int inner = width - 2;
  const int before = (inner - static_cast<int>(title.size())) / 2;
  rows.push_back(place(top, left) + "\x1b[" + colour + "m" + kTopLeft + repeated(kDouble, before) +
                 title + repeated(kDouble, inner - before - static_cast<int>(title.size())) +
                 kTopRight);
  // Middle rows draw only the two sides in `colour`. Their blank interior takes an SGR foreground
  // that alternates between 36 on odd rows and 32 on even ones, and `colour` is set again before
  // the right side. Only the foreground changes, so the background from `colour` carries into the
  // blanks.
  for (int r = 1; r < height - 1; ++r) {
    rows.push_back(place(top + r, left) + kSide + "\x1b[" + std::to_string(r % 2 ? 36 : 32) + "m" +
                   repeated(' ', inner) + "\x1b[" + colour + "m" + kSide);
  }
  // The bottom row sets no colour of its own. It keeps the colour left by the right side of the
  // row before it.
  rows.push_back(place(top + height - 1, left) + kBottomLeft + repeated(kDouble, inner) +
                 kBottomRight);
  return rows;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& rows) {
  to.insert(to.end(), rows.begin(), rows.end());
}

const char* const kWords[] = {"Crystal", "Harbor", "Midnight", "Silicon", "Phoenix",  "Lighthouse",
                              "Dragon",  "Copper", "Northern", "Binary",  "Thunder",  "Velvet",
                              "Atomic",  "Quiet",  "Station",  "Lair",    "Exchange", "Outpost"};

// Two or three words come from kWords, followed by " #" and the index. The index keeps names apart
// as long as the cut to kNameFieldSize - 1 characters leaves it in place.
std::string board_name(int index, std::mt19937& random) {
  const auto word = [&] { return std::string(kWords[random() % std::size(kWords)]); };
  std::string name = word() + " " + word();
  if (random() % 2) name += " " + word();
  name += " #" + std::to_string(index);
  return name.substr(0, kNameFieldSize - 1);
}

// Each of the low `width` bits is set with a chance of one in four, using one generator draw per
// bit. Bits above `width` stay clear. With width 20, about five bits are set on average.
std::uint32_t random_bits(std::mt19937& random, int width) {
  std::uint32_t bits = 0;
  for (int b = 0; b < width; ++b) {
    if (random() % 4 == 0) bits |= 1u << b;
  }
  return bits;
}

std::vector<DirectoryRecord> make_records(int count) {
  // The fixed seed makes the output reproducible. Records are drawn in order, so a smaller count
  // gives a prefix of a larger one.
  std::mt19937 random(1991);
  std::vector<DirectoryRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The values inside a braced list are evaluated left to right, so the name is drawn first,
    // then the two 20-bit sets, then the 26-bit set, on every compiler.
    records.push_back({board_name(i, random), random_bits(random, 20), random_bits(random, 20),
                       random_bits(random, 26)});
  }
  return records;
}

std::vector<std::string> intro_screen() {
  std::vector<std::string> rows = box(1, 1, 80, 22, "1;33;44", " The Board Directory ");
  // Five bars start at row 4, column 12, one for each foreground colour from 31 to 35. Each bar is
  // 56 cells: 8 + 4r solid, 40 - 4r shaded, then 8 solid. The solid left part grows as the shaded
  // part shrinks.
  for (int r = 0; r < 5; ++r) {
    rows.push_back(place(4 + r, 12) + "\x1b[1;3" + std::to_string(1 + r) + ";44m" +
                   repeated(kBlock, 8 + 4 * r) + repeated(kShade, 40 - 4 * r) +
                   repeated(kBlock, 8));
  }
  const char* const lines[] = {
      "Over three hundred boards, with their numbers, speeds and software,",
      "sorted by area code and by what they carry.",
      "Choose categories to narrow the list; every board has its own page.",
      "Updated monthly. Corrections to the editor's board, please.",
  };
  // The text falls on every other row from 12 to 18, inside the box, which spans rows 1 to 22.
  for (int i = 0; i < 4; ++i) {
    rows.push_back(place(12 + 2 * i, 7) + "\x1b[0;37;44m" + lines[i]);
  }
  // The trailing SGR reset leaves any later output in the default colours.
  rows.push_back("\x1b[0m");
  return rows;
}

std::vector<std::string> menu_background() {
  std::vector<std::string> rows = box(1, 1, 80, 5, "1;37;41", " Directory of Boards ");
  rows.push_back(place(3, 4) + "\x1b[1;33;41mPick a board and press Enter");
  // The lower box spans rows 6 to 20. Its top edge carries ten single-line characters instead of a
  // text title.
  append(rows, box(1, 6, 80, 15, "0;36", repeated(kSingle, 10)));
  rows.push_back("\x1b[0m");
  return rows;
}

std::vector<std::string> farewell_screen() {
  std::vector<std::string> rows = box(10, 6, 60, 9, "1;37;45", " Goodbye ");
  rows.push_back(place(9, 16) + "\x1b[1;33;45mThank you for using the board directory!");
  rows.push_back(place(11, 16) + "\x1b[0;37;45mSee you on line. Keep your modem warm.");
  // The final reset is placed at row 20, below the box that spans rows 6 to 14, so the cursor ends
  // up there.
  rows.push_back(place(20, 1) + "\x1b[0m");
  return rows;
}

std::vector<std::string> selection_background() {
  std::vector<std::string> rows = box(1, 1, 80, 3, "1;32;40", " Select Categories ");
  rows.push_back("\x1b[0m");
  return rows;
}

std::vector<std::string> detail_screen(const DirectoryRecord& record, int index) {
  std::vector<std::string> rows = box(2, 2, 76, 18, "1;33;44", " " + record.name + " ");
  // number is always four digits, from 1000 to 9999. The telephone line repeats its first two
  // digits after "01": index 7 gives 1007 and "(555) 0110-1007". The speed, software and hours
  // fields vary with the index modulo 3, 2 and 5.
  const std::string number = std::to_string(1000 + index % 9000);
  const std::pair<const char*, std::string> fields[] = {
      {"Telephone", "(555) 01" + number.substr(0, 2) + "-" + number},
      {"Speeds", index % 3 ? "300/1200/2400/9600" : "2400/14400 V.32bis"},
      {"Software", index % 2 ? "StoneCircle-compatible" : "Home-grown, C and assembler"},
      {"Hours", index % 5 ? "24 hours" : "10pm - 6am only"},
      {"Areas", "files, echo mail, online games, door programs"},
      {"Sysop", "a patient volunteer"},
  };
  // Labels sit at column 6 and values at column 20, on every other row from 4. The six fields end
  // on row 14, which leaves row 17 free for the closing banner.
  int row = 4;
  for (const auto& [label, value] : fields) {
    rows.push_back(place(row, 6) + "\x1b[1;36;44m" + label + ":" + place(row, 20) +
                   "\x1b[0;37;44m" + value);
    row += 2;
  }
  rows.push_back(place(17, 6) + "\x1b[1;31;44m" + repeated(kShade, 20) + " first call free " +
                 repeated(kShade, 20));
  rows.push_back("\x1b[0m");
  return rows;
}

// Page 0 options follow the groups of kPage0Groups; pages 1 and 2 take one
// bit per option.
std::vector<std::string> selection_page(int page) {
  // Six header entries come first. Each of the two lists then opens with an --options-- marker and
  // is made of triples: a number from 7 to 18, a bit value and a label.
  std::vector<std::string> items = {"28", "5",  "Categories, page " + std::to_string(page + 1),
                                    "3",  "20", "Choose as many as you like."};
  const char* const left[] = {"Files", "Echo mail", "Games", "Doors", "Adult",   "Amiga",
                              "Atari", "Apple",     "CP/M",  "Ham",   "Science", "Music"};
  const char* const right[] = {"300 bps", "1200 bps", "2400 bps", "9600 bps", "14400 bps", "Free",
                               "Paid",    "Evening",  "Weekend",  "Always",   "Echo Ring", "Local"};
  items.push_back("--options--");
  for (int i = 0; i < 12; ++i) {
    items.push_back(std::to_string(7 + i));
    items.push_back(std::to_string(1u << i));
    items.push_back(std::string(left[i]) + " (page " + std::to_string(page + 1) + ")");
  }
  items.push_back("--options--");
  // The right list reuses bits 12 to 19, so option i and option i + 8 carry the same bit: "300
  // bps" and "Weekend" are both 4096. The left list gives each of its twelve options its own bit,
  // from 1 to 2048.
  for (int i = 0; i < 12; ++i) {
    items.push_back(std::to_string(7 + i));
    items.push_back(std::to_string(1u << (12 + i % 8)));
    items.push_back(right[i]);
  }
  return items;
}

// Key scripts in PC form, with the kind of frame each key brings.
class Script {
 public:
  // Appends one byte and one kind, so the two vectors stay aligned key for key.
  Script& key(int byte, FrameKind kind) {
    bytes_.push_back(byte);
    kinds_.push_back(kind);
    return *this;
  }
  // An extended key is a zero byte followed by its scan code. It adds two bytes but only one kind,
  // so kinds().size() counts keys, not bytes. record_session compares that count with the number
  // of waits.
  Script& extended(int scan_code, FrameKind kind) {
    bytes_.push_back(0);
    bytes_.push_back(scan_code);
    kinds_.push_back(kind);
    return *this;
  }
  const std::vector<int>& bytes() const { return bytes_; }
  const std::vector<FrameKind>& kinds() const { return kinds_; }

 private:
  std::vector<int> bytes_;
  std::vector<FrameKind> kinds_;
};

constexpr int kDown = 0x50;
constexpr int kPgDn = 0x51;

}  // namespace

void write_sample_directory(const std::filesystem::path& folder, int boards) {
  const std::vector<DirectoryRecord> records = make_records(boards);
  write_file(folder / "init", encode_directory(records));
  write_strings(folder / "intro", intro_screen());
  write_strings(folder / "M1", menu_background());
  write_strings(folder / "M2", farewell_screen());
  write_strings(folder / "M3", selection_background());
  for (int i = 0; i < boards; ++i) {
    write_strings(folder / detail_file_name(i), detail_screen(records[i], i));
  }
  for (int page = 0; page < 3; ++page) {
    write_strings(folder / ("select." + std::to_string(page)), selection_page(page));
  }
}

void write_init(const std::filesystem::path& folder, int records) {
  // It uses the same seed as write_sample_directory, so its records match the first ones of a full
  // directory of equal or larger size.
  write_file(folder / "init", encode_directory(make_records(records)));
}

std::uintmax_t folder_size(const std::filesystem::path& folder) {
  std::uintmax_t total = 0;
  // Only regular files directly inside the folder are summed. Subfolders are not entered, and
  // entries of other types are skipped.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

const char* kind_name(FrameKind kind) {
  switch (kind) {
    case FrameKind::kIntro:
      return "intro";
    case FrameKind::kMenu:
      return "menu";
    case FrameKind::kMarker:
      return "marker move";
    case FrameKind::kPageFlip:
      return "page flip";
    case FrameKind::kDetail:
      return "detail view";
    case FrameKind::kSelectPage:
      return "selection page";
    case FrameKind::kToggle:
      return "selection key";
    case FrameKind::kFarewell:
      return "farewell";
  }
  // This covers values outside the eight enumerators, which the switch does not handle.
  return "?";
}

RecordedSession record_session(const std::filesystem::path& folder) {
  Script script;
  script.key('x', FrameKind::kMenu);
  for (int i = 0; i < 50; ++i)
    script.extended(kDown, FrameKind::kMarker);
  for (int i = 0; i < 10; ++i)
    script.extended(kPgDn, FrameKind::kPageFlip);
  script.key('\r', FrameKind::kDetail).key('x', FrameKind::kMenu);
  script.key('s', FrameKind::kSelectPage);
  // On each selection page the keys are Space, Down, Space. PgDn follows on the first two pages
  // only, so exactly three pages are visited.
  for (int page = 0; page < 3; ++page) {
    script.key(' ', FrameKind::kToggle).extended(kDown, FrameKind::kToggle);
    script.key(' ', FrameKind::kToggle);
    if (page < 2) script.extended(kPgDn, FrameKind::kSelectPage);
  }
  script.key('\r', FrameKind::kMenu);
  script.key(27, FrameKind::kFarewell);

  HeadlessRun run = run_headless(folder, script.bytes());
  // Each key must bring exactly one wait. Any other count, or a nonzero status, means the browser
  // left the script, and the frames could not then be paired with their kinds.
  if (run.status != 0 || run.waits.size() != script.kinds().size()) {
    throw std::runtime_error("the recorded session did not follow its script");
  }
  // Kinds are shifted by one. The first wait shows the intro before any key, and the kind stored
  // with key i describes the frame after it: the next wait, or the final screen after Esc. For n
  // keys, frames and kinds both hold n + 1 entries.
  RecordedSession session;
  session.frames = std::move(run.waits);
  session.frames.push_back(run.final_screen);
  session.kinds.push_back(FrameKind::kIntro);
  session.kinds.insert(session.kinds.end(), script.kinds().begin(), script.kinds().end());
  return session;
}

std::vector<Frame> record_marker_moves(const std::filesystem::path& folder, int moves) {
  // If each key brings one wait, as record_session checks, 60 moves give 63 frames: the intro, the
  // menu, the 60 moves, and the final screen after Esc.
  std::vector<int> keys = {'x'};
  for (int i = 0; i < moves; ++i) {
    keys.push_back(0);
    keys.push_back(kDown);
  }
  keys.push_back(27);
  HeadlessRun run = run_headless(folder, keys);
  std::vector<Frame> frames = std::move(run.waits);
  frames.push_back(run.final_screen);
  return frames;
}

void save_frames(const std::filesystem::path& file, const std::vector<Frame>& frames) {
  std::string bytes;
  // Each record is to_bin's screen bytes, followed by one byte for the cursor column and one for
  // the row, in that order, with no header or separator.
  for (const Frame& frame : frames) {
    bytes += to_bin(frame);
    bytes.push_back(static_cast<char>(frame.cursor_column));
    bytes.push_back(static_cast<char>(frame.cursor_row));
  }
  write_file(file, bytes);
}

std::vector<Frame> load_frames(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Frame> frames;
  std::string bytes(kBinBytes + 2, '\0');
  // Only whole records of kBinBytes + 2 bytes are read. The loop stops at the first short read, so
  // a trailing partial record is dropped, and a file that cannot be opened gives an empty vector.
  while (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    Frame frame;
    // Cell i is rebuilt from the byte pair at 2i and 2i + 1.
    for (std::size_t i = 0; i < frame.cells.size(); ++i) {
      frame.cells[i] = {static_cast<std::uint8_t>(bytes[2 * i]),
                        static_cast<std::uint8_t>(bytes[2 * i + 1])};
    }
    frame.cursor_column = static_cast<unsigned char>(bytes[kBinBytes]);
    frame.cursor_row = static_cast<unsigned char>(bytes[kBinBytes + 1]);
    frames.push_back(frame);
  }
  return frames;
}

}  // namespace bbsdir::bench
