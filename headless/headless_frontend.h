// The front end for tests and tools: keys come from a script, and the screen
// is kept as it stood at every key wait and at exit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"

namespace bbsdir {

class HeadlessFrontend : public Frontend {
 public:
  // `keys` are PC keyboard bytes (an extended key is 0 and its scan code),
  // or kBreakRequested for a break at that wait. After the last key, input ends.
  explicit HeadlessFrontend(std::vector<int> keys) : keys_(std::move(keys)) {}

  void present(const Frame& frame) override { last_ = frame; }
  int read_byte() override;
  void ring_bell() override { ++bells_; }

  // The screen at each key wait, in order: waits()[k] is the screen the
  // (k+1)-th key found. The scan code of an extended key is read at once
  // after its 0 byte and is not a wait of its own.
  const std::vector<Frame>& waits() const { return waits_; }
  // The screen as last presented (at exit, the final screen).
  const Frame& last() const { return last_; }
  // How many presentations rang the bell (a terminal rings once for each).
  int bells() const { return bells_; }

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
  bool scan_code_next_ = false;
  std::vector<Frame> waits_;
  Frame last_;
  int bells_ = 0;
};

// The characters of a frame as 25 lines of UTF-8 (CP437 glyphs), each
// ending in a line feed; trailing blanks of a row are kept.
std::string dump_characters(const Frame& frame);
// The attributes of a frame as 25 lines of 80 two-digit hex numbers without spaces.
std::string dump_attributes(const Frame& frame);
// One row's characters as UTF-8 (row counted from 1).
std::string row_text(const Frame& frame, int row);

}  // namespace bbsdir
