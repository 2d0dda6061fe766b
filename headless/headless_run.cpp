/*
 * Wires the scripted front end through the PC console into a browser session and runs it, then
 * presents once more so the final screen is captured before the waits, last frame and error text
 * are copied out.
 */
#include "headless/headless_run.h"

#include "browser/program.h"
#include "browser/session.h"
#include "console/pc_console.h"
#include "headless/headless_frontend.h"

namespace bbsdir {

HeadlessRun run_headless(const std::filesystem::path& data_folder, std::vector<int> keys) {
  HeadlessFrontend frontend(std::move(keys));
  PcConsole console(frontend);
  Session session(console, DataDirectory(data_folder));
  HeadlessRun run;
  run.status = run_browser(session);
  console.present();
  run.waits = frontend.waits();
  run.final_screen = frontend.last();
  run.error_text = console.error_text();
  return run;
}

}  // namespace bbsdir
