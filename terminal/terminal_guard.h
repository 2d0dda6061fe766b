// Takes the real terminal for the program and gives it back exactly as it
// was: the keyboard's tty in raw mode, output on the alternate screen with
// autowrap off. Leaving resets the colours, shows the cursor, turns autowrap
// back on, returns to the normal screen and restores the saved termios.
// A client of the ANSI-BBS set knows none of those modes: it is sent only a
// colour reset on leaving.
//
// There is one terminal, so the state lives in one place that the signal
// handlers reach too: a fatal signal or a stop restores it with
// async-signal-safe calls only. At most one guard exists at a time.
//
// The sequences go through the program's output channel, so output the
// reader has stopped taking never holds the program at its exit: once the
// channel has lost its reader, leaving only restores the termios.
#pragma once

#include "terminal/output_channel.h"

namespace bbsdir {

class TerminalGuard {
 public:
  // `input_fd` is where keys come from and `output` where frames go; either
  // may be a pipe or a file, and then no termios call is made on it.
  TerminalGuard(int input_fd, OutputChannel& output, bool ansi_bbs_only = false);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  void enter();
  void leave();  // safe to call more than once
};

// For signal handlers, and only while a guard holds the terminal: restores
// it, or takes it again after a stop. Async-signal-safe.
void release_terminal_from_signal();
void retake_terminal_from_signal();

}  // namespace bbsdir
