// The terminal layer: the front end on a real terminal (renderer, key
// decoder, terminal guard, signals, size notice) and the `bbsdir` program.
// It includes the console layer only, never a browser screen or a data
// format, so it presents whatever frames it is given; only main.cpp wires the
// browser to it.
//
// The front end on a real terminal: presents frames through the renderer and
// reads keys through the key decoder, with the terminal guard holding the
// terminal and the signal watch turning signals into break requests and
// redraws. Keys may also come from a pipe or file and frames may go to one;
// then the same bytes flow, only the termios calls are left out.
//
// With an idle limit, a user who types no key for that long is let go as if
// they had broken off (the farewell follows), and output they do not take
// for that long ends the run at once (the output channel's stall limit).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/frontend.h"
#include "console/screen.h"
#include "terminal/clock.h"
#include "terminal/idle_timer.h"
#include "terminal/key_decoder.h"
#include "terminal/output_channel.h"
#include "terminal/output_profile.h"
#include "terminal/pen.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminal_signals.h"

namespace bbsdir {

class TelnetLink;

class TerminalFrontend : public Frontend {
 public:
  // `profile` shapes every byte sent (output_profile.h); `idle_limit_ms` 0
  // waits for keys without limit. `clock` times the waits.
  TerminalFrontend(int input_fd, OutputChannel& output, int error_fd,
                   OutputProfile profile = OutputProfile::kUtf8, std::int64_t idle_limit_ms = 0,
                   Clock clock = steady_ms);

  void present(const Frame& frame) override;
  // The bell goes out after the next presented frame, once however often it rang.
  void ring_bell() override { bell_pending_ = true; }
  int read_byte() override;

  // Keys come from and frames go to a telnet caller through `link`, which
  // has negotiated already; the window size is the one the caller reports.
  void speak_telnet(TelnetLink& link);

  // The program has ended: gives the terminal back, prints `final_screen`
  // on the normal screen so it stays in scrollback, and passes what the
  // program wrote to standard error on to the real one, unless that is the
  // same file the screen just went to.
  void finish(const Frame& final_screen, std::string_view error_text);

 private:
  struct Size {
    int columns;
    int rows;
  };

  void show();
  void take_screen_events();
  // Waits for keyboard bytes, a signal, the Esc deadline or the idle limit;
  // feeds the decoder.
  void wait_for_input();
  void read_input(std::int64_t now_ms);
  // While the size notice shows, keys act unseen: they are dropped, all but
  // Ctrl-C, which breaks off as always.
  void drop_keys_behind_notice();
  Size terminal_size() const;
  void send(std::string_view bytes);

  int input_fd_;
  OutputChannel& output_;
  int error_fd_;
  OutputProfile profile_;
  Clock clock_;
  TerminalGuard guard_;
  SignalWatch signals_;
  KeyDecoder decoder_;
  IdleTimer idle_;  // runs from the last key decoded
  Pen pen_;
  Frame latest_;                // the frame the program last presented
  std::optional<Frame> shown_;  // what the terminal shows, when it shows a frame
  bool presented_ = false;
  bool notice_shown_ = false;
  bool bell_pending_ = false;
  bool ctrl_c_kept_ = false;  // a Ctrl-C typed while the notice showed
  bool input_ended_ = false;
  TelnetLink* telnet_ = nullptr;
};

}  // namespace bbsdir
