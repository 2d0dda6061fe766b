// Runs a program and, when it ends, appends one line about it to a log:
// "peak resident KB,user microseconds,system microseconds,exit status,
// largest proportional set KB,largest private dirty KB". Peak resident
// memory counts every shared page of libc, the loader and the program that
// the process touched; the proportional set shares them out among the
// processes mapping them, and the private dirty pages (heap, stack, written
// data) are what one more process adds however many run. Both come from
// /proc/PID/smaps_rollup, sampled every BBSDIR_SAMPLE_MS milliseconds when
// that is set (else 0).
// socat starts every telnet caller's bbsdir through it in the bench, so each
// process is measured on its own, to the microsecond.
//   bbsdir-measured-run LOG PROGRAM [ARGUMENT...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

struct Sizes {
  long pss_kb = 0;
  long private_kb = 0;
};

Sizes sizes_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Sizes sizes;
  for (std::string line; std::getline(in, line);) {
    const long kb = std::atol(line.c_str() + line.find(':') + 1);
    if (line.starts_with("Pss:")) sizes.pss_kb = kb;
    if (line.starts_with("Private_Dirty:")) sizes.private_kb = kb;
  }
  return sizes;
}

// Waits for `child`, sampling its sizes every `interval_ms` (0: never).
pid_t wait_sampling(pid_t child, int* status, rusage* usage, int interval_ms, Sizes& largest) {
  if (interval_ms <= 0) return ::wait4(child, status, 0, usage);
  for (;;) {
    const pid_t done = ::wait4(child, status, WNOHANG, usage);
    if (done != 0) return done;
    const Sizes now = sizes_of(child);
    if (now.pss_kb > largest.pss_kb) largest.pss_kb = now.pss_kb;
    if (now.private_kb > largest.private_kb) largest.private_kb = now.private_kb;
    ::usleep(static_cast<useconds_t>(interval_ms) * 1000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bbsdir-measured-run LOG PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  const char* interval = std::getenv("BBSDIR_SAMPLE_MS");
  Sizes largest;
  if (child < 0 ||
      wait_sampling(child, &status, &usage, interval ? std::atoi(interval) : 0, largest) != child)
    return 127;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  char line[128];
  const int length = std::snprintf(
      line, sizeof line, "%ld,%lld,%lld,%d,%ld,%ld\n", usage.ru_maxrss,
      static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
      static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec, code,
      largest.pss_kb, largest.private_kb);
  // One write with O_APPEND: lines from processes ending together never mix.
  const int log = ::open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(log, line, static_cast<std::size_t>(length));
    ::close(log);
  }
  return code;
}
