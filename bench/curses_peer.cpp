// The key-to-screen peer: an ncurses program on the terminal it is started
// from that replays recorded frames, one per key: the first frame at start,
// then the next at every key (after the last but one it goes round again
// from the third), and the last frame on Esc, after which it ends. After each
// update it writes the end of a synchronized update, so the bench knows the
// frame is complete exactly as it does for bbsdir.
//
// Usage: bbsdir-curses-peer FRAMES
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "bench_data.h"
#include "curses_painter.h"

namespace {

constexpr char kFrameEnd[] = "\x1b[?2026l";

void show(bbsdir::bench::CursesPainter& painter, const bbsdir::Frame& frame) {
  painter.paint(frame);
  refresh();
  if (::write(STDOUT_FILENO, kFrameEnd, sizeof kFrameEnd - 1) < 0) endwin();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bbsdir-curses-peer FRAMES\n");
    return 2;
  }
  const std::vector<bbsdir::Frame> frames = bbsdir::bench::load_frames(argv[1]);
  if (frames.size() < 4) {
    std::fprintf(stderr, "bbsdir-curses-peer: too few frames in %s\n", argv[1]);
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  bbsdir::bench::CursesPainter painter;
  std::size_t shown = 0;
  show(painter, frames[shown]);
  for (;;) {
    const int key = getch();
    if (key == ERR) break;
    if (key == 27) {
      show(painter, frames.back());
      break;
    }
    shown = shown + 1 < frames.size() - 1 ? shown + 1 : 2;
    show(painter, frames[shown]);
  }
  endwin();
  return 0;
}
