// The progress of a probe, shown only to a person watching a terminal:
// one line, rewritten in place ("412 of 1000 calls done, 260 answered, 588
// to go"). Nothing when standard error is not a terminal.
#pragma once

#include <iosfwd>

#include "tools/probe/call_loop.h"

namespace bbsdir::tools {

class ProbeProgress {
 public:
  // Shows progress on `err` only if it is the process's standard error and
  // that is a terminal.
  explicit ProbeProgress(std::ostream& err);

  void show(const CallProgress& progress);
  // Ends the line, if one was shown.
  void finish();

 private:
  std::ostream* terminal_ = nullptr;
  bool shown_ = false;
};

}  // namespace bbsdir::tools
