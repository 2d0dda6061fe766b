// The one small interface between the program and whatever shows its screen
// and delivers its keys: the terminal front end of the real program, and the
// headless one that tests drive with scripted keys.
#pragma once

#include "console/screen.h"

namespace bbsdir {

// What a keyboard read gives besides a byte.
constexpr int kEndOfInput = -1;      // no key will ever come again
constexpr int kBreakRequested = -2;  // the user asked to break off (SIGINT, SIGTERM)

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Shows the frame as it stands. Called before every key wait and at exit.
  virtual void present(const Frame& frame) = 0;
  // Blocks for one keyboard byte in PC form: an extended key gives 0 on one
  // call and its scan code on the next. Or kEndOfInput, or kBreakRequested.
  virtual int read_byte() = 0;
  // The screen rang its bell (byte 0x07) since the last presentation; called
  // just before the next one, once however many bells rang.
  virtual void ring_bell() {}
};

}  // namespace bbsdir
