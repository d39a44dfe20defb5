#include "platform/linux/icons/svg_drawing.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/log.h"

extern char** environ;

namespace platform {
namespace {

constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxName = 4096;

using Clock = std::chrono::steady_clock;

// Waits for `events` on `fd` until `deadline`; false when the time ran out.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd waited{fd, events, 0};
    const int ready = poll(&waited, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Moves `size` bytes with `step` (one read or write of at most n bytes) as
// often as it takes; false when the other side ends or a step fails.
template <typename Step>
bool move_all(char* bytes, size_t size, Step step) {
  while (size > 0) {
    const ssize_t moved = step(bytes, size);
    if (moved < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (moved <= 0) return false;
    bytes += moved;
    size -= static_cast<size_t>(moved);
  }
  return true;
}

// The launcher's side: a socket it never waits on past the deadline, and
// that raises no SIGPIPE when the program has ended.
bool send_all(int fd, const void* data, size_t size, Clock::time_point deadline) {
  return move_all(const_cast<char*>(static_cast<const char*>(data)), size, [&](char* bytes, size_t n) -> ssize_t {
    if (!wait_for(fd, POLLOUT, deadline)) return 0;
    return send(fd, bytes, n, MSG_NOSIGNAL | MSG_DONTWAIT);
  });
}

bool read_all(int fd, void* data, size_t size, Clock::time_point deadline) {
  return move_all(static_cast<char*>(data), size, [&](char* bytes, size_t n) -> ssize_t {
    if (!wait_for(fd, POLLIN, deadline)) return 0;
    return recv(fd, bytes, n, MSG_DONTWAIT);
  });
}

// The program's side reads and writes plain descriptors (its standard
// input and output), waiting as long as it takes.
bool read_exact(int fd, void* data, size_t size) {
  return move_all(static_cast<char*>(data), size, [fd](char* bytes, size_t n) { return read(fd, bytes, n); });
}

bool write_exact(int fd, const void* data, size_t size) {
  return move_all(const_cast<char*>(static_cast<const char*>(data)), size,
                  [fd](char* bytes, size_t n) { return write(fd, bytes, n); });
}

class SvgProgram {
 public:
  void set(const std::string& program) {
    std::lock_guard lock(mutex_);
    stop();
    program_ = program;
    failed_to_start_ = false;
  }

  void end() {
    std::lock_guard lock(mutex_);
    stop();
  }

  std::optional<RgbaImage> draw(const std::string& file, int size) {
    std::unique_lock lock(mutex_);
    if (program_.empty() || failed_to_start_) {
      lock.unlock();
      return render_svg_here(file, size);
    }
    if (size <= 0 || static_cast<uint32_t>(size) > kMaxSide || file.size() > kMaxName) return std::nullopt;
    if (socket_ < 0 && !start()) {
      // Without the program the icons are still drawn, here.
      failed_to_start_ = true;
      lock.unlock();
      return render_svg_here(file, size);
    }
    std::optional<RgbaImage> image;
    if (!exchange(file, static_cast<uint32_t>(size), image)) {
      log() << "SVG program: no answer for " << file << " within " << kSvgAnswerMs << " ms: ended, icon not drawn\n";
      stop();
    }
    return image;
  }

 private:
  bool start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    char* argv[] = {const_cast<char*>(program_.c_str()), nullptr};
    const int failed = posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
      close(ends[0]);
      pid_ = -1;
      log() << "SVG program " << program_ << " cannot start (" << strerror(failed) << "): SVG icons are drawn here\n";
      return false;
    }
    socket_ = ends[0];
    return true;
  }

  // One request and its answer; false when the program failed to answer as agreed.
  bool exchange(const std::string& file, uint32_t size, std::optional<RgbaImage>& image) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kSvgAnswerMs);
    const uint32_t request[2] = {size, static_cast<uint32_t>(file.size())};
    if (!send_all(socket_, request, sizeof request, deadline) || !send_all(socket_, file.data(), file.size(), deadline))
      return false;
    uint32_t answer[2] = {};
    if (!read_all(socket_, answer, sizeof answer, deadline)) return false;
    if (answer[0] == 0 && answer[1] == 0) return true;  // not drawn: a bad file
    if (answer[0] != size || answer[1] != size) return false;
    RgbaImage drawn;
    drawn.width = drawn.height = static_cast<int32_t>(size);
    drawn.pixels.resize(static_cast<size_t>(size) * size * 4);
    if (!read_all(socket_, drawn.pixels.data(), drawn.pixels.size(), deadline)) return false;
    image = std::move(drawn);
    return true;
  }

  // Closing the socket ends the program's loop; one that does not end soon is killed.
  void stop() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    if (pid_ <= 0) return;
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::mutex mutex_;
  std::string program_;
  bool failed_to_start_ = false;
  pid_t pid_ = -1;
  int socket_ = -1;
};

SvgProgram& svg_program() {
  static SvgProgram program;
  return program;
}

}  // namespace

void draw_svg_in_program(const std::string& program) { svg_program().set(program); }

void end_svg_drawing() { svg_program().end(); }

std::optional<RgbaImage> draw_svg(const std::string& file, int size) { return svg_program().draw(file, size); }

int serve_svg_requests(int in, int out) {
  for (;;) {
    uint32_t request[2];
    if (!read_exact(in, request, sizeof request)) return 0;
    if (request[0] == 0 || request[0] > kMaxSide || request[1] > kMaxName) return 2;
    std::string file(request[1], '\0');
    if (!read_exact(in, file.data(), file.size())) return 2;
    const std::optional<RgbaImage> image = render_svg_here(file, static_cast<int>(request[0]));
    const uint32_t answer[2] = {image ? static_cast<uint32_t>(image->width) : 0u,
                                image ? static_cast<uint32_t>(image->height) : 0u};
    if (!write_exact(out, answer, sizeof answer)) return 2;
    if (image && !write_exact(out, image->pixels.data(), image->pixels.size())) return 2;
  }
}

}  // namespace platform
