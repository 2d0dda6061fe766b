// Runs build/bbsdir inside a detached tmux session on a private server, for
// end-to-end tests on a real terminal emulator: keys go in with send-keys,
// the screen comes back with capture-pane. The pane runs a small shell
// script that records `stty -g` before and after the program, the program's
// process id, and prints "exit=N" when it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "fixtures.h"

namespace bbsdir::testing {

class TmuxSession {
 public:
  // Empty when tmux or the built program cannot be found.
  static std::optional<std::filesystem::path> program();

  // `command`, if given, is run in the pane in place of the built program.
  TmuxSession(const std::filesystem::path& data_folder, int columns, int rows,
              const std::filesystem::path& command = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux name ("Down", "NPage", "Escape", "Space", "Enter").
  void send_key(const std::string& key) const;
  void resize(int columns, int rows);
  // Sends a signal to the program once its process id is known.
  void signal_program(int signal_number) const;

  // The pane's text, one line per row, trailing blanks removed.
  std::vector<std::string> text() const;
  // The pane as cells, colours included, read through the test terminal.
  Frame cells() const;
  std::pair<int, int> cursor() const;  // column, row from 1
  std::string stty_before() const { return read_work_file("stty-before"); }
  std::string stty_after() const { return read_work_file("stty-after"); }
  std::string stty_now() const;   // of the pane's terminal, from outside
  bool alternate_screen() const;  // the pane shows its alternate screen
  bool autowrap() const;          // the pane wraps at the right margin

  // Polls `check` until it holds or `limit` passes; true when it held.
  static bool eventually(const std::function<bool()>& check,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The program's exit status once the pane has printed it.
  std::optional<int> exit_status() const;

 private:
  std::string tmux(const std::string& arguments) const;
  std::string read_work_file(const std::string& name) const;

  TempDataDir work_;
  std::string socket_;
  int columns_;
  int rows_;
};

// True when `pane` shows `expected` in its top-left 80 x 25 cells as they look.
bool shows_frame(const Frame& pane, const Frame& expected);

}  // namespace bbsdir::testing
