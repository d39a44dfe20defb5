/*
 * Spawns a program directly with posix_spawn, with its standard input, output and error redirected
 * to files in a temporary folder. It then polls waitpid until the program ends, killing it once at
 * its time bound. The output files are read only after the program has exited, so nothing is
 * streamed and output cannot fill a pipe. The child's environment is the test's own, with the
 * RunOptions::env entries laid over it by name.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "support/test_paths.h"

extern char** environ;

namespace {

std::string_view env_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The test's environment with `additions` put over it.
std::vector<std::string> environment(const std::vector<std::string>& additions) {
  std::vector<std::string> entries = additions;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    // Only names before '=' are compared, so "PATH=/x" replaces the inherited PATH. An entry with
    // no '=' is compared by its whole text.
    for (const std::string& added : additions) replaced = replaced || env_name(added) == env_name(*e);
    if (!replaced) entries.emplace_back(*e);
  }
  return entries;
}

// The pointers point into `strings`, which must outlive them and must not be resized while they
// are used.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ProgramRun run_program(std::vector<std::string> argv, const RunOptions& options) {
  if (argv.empty()) throw std::invalid_argument("run_program: argv needs at least the program path");
  TempDir io;
  write_bytes(io / "in", options.input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (io / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The file actions run in order, so descriptor 2 becomes a copy of the already opened output
  // file. Both share one offset, which keeps the two streams in the order written.
  if (options.merge_err) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else posix_spawn_file_actions_addopen(&actions, 2, (io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> env = environment(options.env);
  std::vector<char*> argv_pointers = pointers(argv);
  std::vector<char*> env_pointers = pointers(env);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argv_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "", "cannot run " + argv[0]};
  ProgramRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.time_bound_ms);
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    // The process is killed only once. The loop keeps waiting until it is reaped, so no zombie is
    // left behind.
    if (std::chrono::steady_clock::now() >= deadline && !run.timed_out) {
      run.timed_out = true;
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A process ended by a signal, including the kill at the time bound, reports -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_bytes(io / "out");
  if (!options.merge_err) run.err = read_bytes(io / "err");
  return run;
}
