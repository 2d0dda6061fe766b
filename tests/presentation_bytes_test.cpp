// What the terminal is sent for the program's own screens, step by step: a
// marker move, a page flip and a detail view each cost bytes in proportion to
// what changed on screen, not to the size of the screen.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "headless/headless_run.h"
#include "terminal/renderer.h"
#include "testing/vt_replay.h"

namespace bbsdir::testing {
namespace {

TEST(PresentationBytes, EachStepSendsAboutWhatChanged) {
  TempDataDir dir;
  write_basic_directory(dir, numbered_boards(60));
  KeyScript keys;
  keys.key(' ').key(keys::kDown).key(keys::kPgDn).key('\r');
  const HeadlessRun run = run_headless(dir.path(), keys);
  ASSERT_EQ(run.waits.size(), 5u);  // intro, menu, marker moved, next page, detail

  struct Step {
    const char* name;
    std::size_t from, to;
    std::size_t most_bytes;
  } steps[] = {
      // Three cells erased, three drawn, the cursor parked.
      {"marker move", 1, 2, 60},
      // 24 names of about 8 characters change, and the paging hint.
      {"page flip", 2, 3, 400},
      // Everything but the detail text and its prompt is cleared.
      {"detail view", 3, 4, 350},
  };
  Pen pen;
  VtReplay terminal;
  terminal.feed(render_frame(nullptr, run.waits[0], pen));
  for (std::size_t i = 0; i + 1 < run.waits.size(); ++i) {
    const std::string update = render_frame(&run.waits[i], run.waits[i + 1], pen);
    for (const Step& step : steps) {
      if (step.from == i) {
        EXPECT_LE(update.size(), step.most_bytes) << step.name;
      }
    }
    // However small, each update still brings the terminal to the new screen.
    terminal.feed(update);
    EXPECT_EQ(visible_form(terminal.frame()), visible_form(run.waits[i + 1])) << i;
  }
}

}  // namespace
}  // namespace bbsdir::testing
