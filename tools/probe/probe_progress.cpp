/*
 * Draws one progress line on a terminal: each show returns to the line's start and clears past its
 * text, and finish adds the closing newline only if show drew something.
 */
#include "tools/probe/probe_progress.h"

#include <unistd.h>

#include <iostream>

namespace bbsdir::tools {

ProbeProgress::ProbeProgress(std::ostream& err) {
  if (&err == &std::cerr && ::isatty(STDERR_FILENO) == 1) terminal_ = &err;
}

void ProbeProgress::show(const CallProgress& progress) {
  if (terminal_ == nullptr) return;
  *terminal_ << "\r" << progress.done << " of " << progress.total << " calls done, "
             << progress.answered << " answered, " << progress.total - progress.done
             << " to go\x1b[K" << std::flush;
  shown_ = true;
}

void ProbeProgress::finish() {
  if (shown_) *terminal_ << "\n";
  shown_ = false;
}

}  // namespace bbsdir::tools
