// What signals mean while the program holds the terminal:
//   SIGINT, SIGTERM  a break request, reported to the key wait;
//   SIGHUP           the terminal is gone: restore what can be, exit 0 quietly;
//   SIGTSTP          give the terminal back and stop; on SIGCONT take it
//                    again and report that the screen must be drawn anew;
//   SIGWINCH         the size changed: report it for a full redraw;
//   every other signal whose default action ends the process (QUIT, ILL,
//   TRAP, ABRT, BUS, FPE, SEGV, SYS, USR1, USR2, ALRM, VTALRM, PROF, XCPU,
//   XFSZ, PIPE)      restore the terminal, then take the action that was in
//                    place before (a sanitizer's own handler still runs);
//                    one that was ignored when the program started stays
//                    ignored, as a background job expects. A SIGPIPE that
//                    the program's own write to a closed output raised is
//                    not fatal: the write fails and says the output is gone.
//                    With --telnet, SIGPIPE is ignored before the watch is
//                    made (main.cpp), so a hang-up during the negotiation
//                    that comes first ends the program quietly too.
// Handlers only set flags and write a byte to a pipe that the key wait polls,
// so no signal is lost between a check and a wait.
#pragma once

namespace bbsdir {

class SignalWatch {
 public:
  SignalWatch();   // installs the handlers
  ~SignalWatch();  // puts back what was there before
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable when a signal has arrived; poll it beside the keyboard.
  int wake_fd() const;
  // Empties the wake pipe.
  void drain() const;

  // Each returns true once per arrival (several arrivals may merge into one).
  bool take_break_request();
  bool take_screen_lost();  // resized or resumed: the whole screen needs drawing
};

}  // namespace bbsdir
