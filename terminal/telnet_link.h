// A caller's telnet connection on standard input and output, as inetd, a
// socket unit with Accept=yes or socat hands it over: the telnet codec put
// between the connection and the terminal front end. Bytes read become keys
// (the client's negotiation answered on the way), bytes written are encoded,
// and the window size comes from the client (NAWS) instead of a tty.
//
// Reads are one bounded buffer at a time, so a caller sending keys without
// end costs no memory. A caller that hangs up ends the input at once: a
// write the output channel could not make (the caller gone, or not reading
// for its stall limit) counts as the end too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/output_channel.h"
#include "terminal/telnet_codec.h"

namespace bbsdir {

class TelnetLink {
 public:
  // How long to wait for the client to say its window size and terminal
  // type before going on with the defaults: a few round trips over a slow
  // line, and a client that never answers waits no longer than this.
  static constexpr int kAnswerWaitMs = 1000;
  static constexpr std::size_t kReadSize = 4096;

  // Bytes for the caller go through `output`, which the front end shares.
  TelnetLink(int input_fd, OutputChannel& output);

  // Sends the server's opening and reads answers until the client has
  // settled its window size and terminal type, or `wait_ms` has passed, or
  // the input ended. Keys typed meanwhile are kept for take_early_keys().
  void negotiate(int wait_ms = kAnswerWaitMs);
  std::string take_early_keys() { return std::exchange(early_keys_, {}); }

  struct Read {
    std::string keys;  // possibly empty: the bytes were all negotiation
    bool ended = false;
  };
  // Reads once (the caller has seen the input ready) and answers the client.
  Read read();
  // Sends `bytes` encoded; false once the caller is gone.
  bool write(std::string_view bytes);

  // The terminal type the client named, empty if none.
  const std::string& terminal_type() const { return terminal_type_; }
  // The client's window, 80 x 25 until it says otherwise; a dimension the
  // client reports as 0 (unknown) counts as fitting.
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // True once after the client reported a new window size.
  bool take_resize() { return std::exchange(resized_, false); }

 private:
  void take_news();

  int input_fd_;
  OutputChannel& output_;
  TelnetCodec codec_;
  std::string early_keys_;
  std::string terminal_type_;
  int columns_;
  int rows_;
  bool resized_ = false;
};

}  // namespace bbsdir
