// Runs a program and, when it ends, appends one line about it to a log:
// "peak resident KB,user microseconds,system microseconds,exit status".
// socat starts every telnet caller's bbsdir through it in the bench, so each
// process is measured on its own, to the microsecond.
//   bbsdir-measured-run LOG PROGRAM [ARGUMENT...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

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
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 127;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  char line[128];
  const int length = std::snprintf(
      line, sizeof line, "%ld,%lld,%lld,%d\n", usage.ru_maxrss,
      static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
      static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec, code);
  // One write with O_APPEND: lines from processes ending together never mix.
  const int log = ::open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(log, line, static_cast<std::size_t>(length));
    ::close(log);
  }
  return code;
}
