// A program run to its end with its standard input and output connected to
// us; standard input is a socket so that writing to a program that stopped
// reading fails with an error instead of raising SIGPIPE in the launcher.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/process_launcher.h"

extern char** environ;

namespace platform {
namespace {

// Output is kept up to 1 MiB; anything beyond that is still read and discarded, so the program
// never blocks on a full pipe.
constexpr size_t kMaxOutput = 1 << 20;

// Owns one descriptor, with -1 meaning none, and closes it on reset or destruction; copying is
// disabled so that no descriptor is closed twice.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Writes the input and reads the output until the program closes its output.
void exchange(Fd& in, Fd& out, std::string_view input, std::string& output) {
  size_t written = 0;
  // With nothing to send, our input end is closed at once, so the program sees end of input on its
  // first read.
  if (input.empty()) in.reset();
  char buffer[65536];
  while (out.get() >= 0) {
    pollfd fds[2] = {{out.get(), POLLIN, 0}, {in.get(), POLLOUT, 0}};
    // Once input is done, poll watches only the output, so a closed input end cannot wake the
    // loop.
    const nfds_t count = in.get() >= 0 ? 2 : 1;
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (count == 2 && fds[1].revents) {
      // MSG_DONTWAIT sends only what fits now, and the loop resends the rest later; MSG_NOSIGNAL
      // turns a closed peer into an EPIPE error.
      const ssize_t sent = send(in.get(), input.data() + written, input.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) written += static_cast<size_t>(sent);
      // Closing our end after a hard error or the last byte gives the program end of input.
      if ((sent < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) in.reset();
    }
    if (fds[0].revents) {
      const ssize_t got = read(out.get(), buffer, sizeof buffer);
      if (got > 0 && output.size() < kMaxOutput)
        output.append(buffer, std::min(static_cast<size_t>(got), kMaxOutput - output.size()));
      // End of file or a hard read error closes the output and ends the loop; the program itself
      // may still be running, which run_program waits for afterwards.
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) out.reset();
    }
  }
}

}  // namespace

// Returns the exit code, or nullopt when argv is empty, the program is not found, setup fails, or
// a signal ended it. Standard error is inherited from us.
std::optional<int> run_program(const std::vector<std::string>& argv, std::string_view input, std::string& output) {
  output.clear();
  if (argv.empty()) return std::nullopt;
  const std::string program = find_program(argv[0]);
  if (program.empty()) return std::nullopt;
  int in_pair[2], out_pipe[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in_pair) != 0) return std::nullopt;
  Fd in_ours(in_pair[0]), in_theirs(in_pair[1]);
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return std::nullopt;
  Fd out_ours(out_pipe[0]), out_theirs(out_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_theirs.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, out_theirs.get(), 1);
  // Only standard input and output are redirected, and every descriptor from 3 up is closed in the
  // child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  // Our copies of the child's ends must be closed, otherwise the output pipe keeps a writer here
  // and exchange never sees end of file.
  in_theirs.reset();
  out_theirs.reset();
  exchange(in_ours, out_ours, input, output);
  int status = 0;
  // Waits for the exit only after the output has closed, retrying when interrupted.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace platform
