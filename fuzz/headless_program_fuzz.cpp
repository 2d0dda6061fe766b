// The whole program, headless, on a data folder and a key script made from
// the input. Whatever the files hold, the run ends with status 0 once the
// keys run out, the cursor stays on the screen at every key wait, standard
// error carries only the program's own message, and - where the renderer is
// built - every screen turns into terminal bytes that can only draw.
//
// Input parts, cut by kPartSeparator: a header (byte 0: a mask of files left
// out - bit 0 init, 1 intro, 2 M1, 3 M2, 4 M3, 5-7 select.0-2; byte 1 bit 0:
// a break request after the last key), the keys, then init, intro, M1, M2,
// M3, select.0, select.1, select.2 and the detail files file0000 on. A file
// with no part is missing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "browser/program.h"
#include "console/frontend.h"
#include "formats/data_names.h"
#include "fuzz_support.h"
#include "headless/headless_run.h"

#ifdef BBSDIR_FUZZ_RENDERER
#include "terminal/renderer.h"
#include "testing/terminal_bytes.h"
#endif

using namespace bbsdir;

namespace {

constexpr std::string_view kFiles[] = {"init", "intro",    "M1",       "M2",
                                       "M3",   "select.0", "select.1", "select.2"};
constexpr std::size_t kFirstFilePart = 2;
constexpr std::size_t kMaxKeys = 256;

#ifdef BBSDIR_FUZZ_RENDERER
void check_rendering(const std::vector<Frame>& frames) {
  Pen pen;
  const Frame* previous = nullptr;
  for (const Frame& frame : frames) {
    if (previous != nullptr && *previous == frame) continue;
    const std::string bytes = render_frame(previous, frame, pen);
    if (const auto problem = testing::find_unsafe_terminal_bytes(bytes)) {
      fuzz::fail("terminal bytes only draw", __FILE__, __LINE__, *problem);
    }
    previous = &frame;
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::split(
      std::string_view(reinterpret_cast<const char*>(data), size), fuzz::kPartSeparator);
  const std::string_view header = parts[0];
  const unsigned left_out = header.size() > 0 ? static_cast<std::uint8_t>(header[0]) : 0;
  const bool break_at_end = header.size() > 1 && (header[1] & 1) != 0;

  fuzz::ScratchFolder& folder = fuzz::ScratchFolder::get();
  folder.clear();
  for (std::size_t f = 0; f < std::size(kFiles); ++f) {
    const std::size_t part = kFirstFilePart + f;
    if (part < parts.size() && (left_out & (1u << f)) == 0) folder.write(kFiles[f], parts[part]);
  }
  for (std::size_t part = kFirstFilePart + std::size(kFiles); part < parts.size(); ++part) {
    const int record = static_cast<int>(part - kFirstFilePart - std::size(kFiles));
    folder.write(detail_file_name(record), parts[part]);
  }

  std::vector<int> keys;
  if (parts.size() > 1) {
    for (char c : parts[1].substr(0, kMaxKeys))
      keys.push_back(static_cast<std::uint8_t>(c));
  }
  if (break_at_end) keys.push_back(kBreakRequested);

  const HeadlessRun run = run_headless(folder.path(), keys);
  FUZZ_CHECK(run.status == 0, "status " + std::to_string(run.status));
  // Every key is read at most once, and the end of input once more.
  FUZZ_CHECK(run.waits.size() <= keys.size() + 1, std::to_string(run.waits.size()) + " waits for " +
                                                      std::to_string(keys.size()) + " keys");
  for (const Frame& frame : run.waits)
    fuzz::check_frame(frame);
  fuzz::check_frame(run.final_screen);
  FUZZ_CHECK(run.error_text.empty() || run.error_text == "\nError opening file \"init\"\n\n",
             "unexpected standard error: " + run.error_text);
#ifdef BBSDIR_FUZZ_RENDERER
  std::vector<Frame> frames = run.waits;
  frames.push_back(run.final_screen);
  check_rendering(frames);
#endif
  return 0;
}
