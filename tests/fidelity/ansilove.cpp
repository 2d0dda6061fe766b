/*
 * Runs the ansilove program as a child process to draw the pictures the fidelity tests compare. A
 * local helper spawns a program found on the PATH with its standard output sent to /dev/null,
 * waits for it, and reports success only on exit status 0. The public functions build ansilove's
 * command lines on that helper.
 */
#include "fidelity/ansilove.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace bbsdir::fidelity {

namespace {

// Runs a program found on the PATH with its output discarded; true when it
// exits with status 0.
bool run(std::vector<std::string> arguments) {
  // `arguments` is taken by value, so its strings are writable and outlive the spawn that argv
  // points into.
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ansilove_available() {
  // The probe with -v runs on the first call only; later calls get the kept answer.
  static const bool available = run({"ansilove", "-v"});
  return available;
}

bool draw(InputKind kind, const std::filesystem::path& input, const std::filesystem::path& output) {
  return run({"ansilove", "-q", "-i", "-f", "80x25", "-c", "80", "-t",
              kind == InputKind::kBin ? "bin" : "ans", "-o", output.string(), input.string()});
}

bool draw_shown(const std::filesystem::path& input, const std::filesystem::path& output) {
  return run({"ansilove", "-q", "-f", "80x25", "-c", "80", "-t", "bin", "-o", output.string(),
              input.string()});
}

}  // namespace bbsdir::fidelity
