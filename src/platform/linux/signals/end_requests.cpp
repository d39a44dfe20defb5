#include "platform/end_requests.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "base/log.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes a byte: everything else happens on the watcher
// thread, where locks and allocation are allowed.
std::atomic<int> wake_fd{-1};

void on_signal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  const int fd = wake_fd.load();
  if (fd >= 0 && write(fd, &byte, 1) < 0) {
    // A full pipe: requests are waiting to be read already.
  }
  errno = saved;
}

// Never destroyed: the watcher thread may still use it while the process
// exits.
struct Requests {
  std::mutex mutex;
  std::function<void()> action;
  bool requested = false;
};
Requests& requests() {
  static Requests* shared = new Requests;
  return *shared;
}

void run_action() {
  Requests& shared = requests();
  std::lock_guard lock(shared.mutex);
  shared.requested = true;
  if (shared.action) shared.action();
}

void watch(int read_fd) {
  for (;;) {
    unsigned char number = 0;
    const ssize_t got = read(read_fd, &number, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return;
    log() << "End requested by signal " << int(number) << "\n";
    run_action();
  }
}

}  // namespace

void watch_end_requests() {
  static const bool started = [] {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      log() << "watch_end_requests: no pipe\n";
      return false;
    }
    // A full pipe drops a request, never blocks the handler.
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    wake_fd = fds[1];
    std::thread(watch, fds[0]).detach();
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals) sigaction(number, &action, nullptr);
    return true;
  }();
  (void)started;
}

void set_end_request_action(std::function<void()> action) {
  Requests& shared = requests();
  std::lock_guard lock(shared.mutex);
  shared.action = std::move(action);
  if (shared.requested && shared.action) shared.action();
}

bool end_requested() {
  Requests& shared = requests();
  std::lock_guard lock(shared.mutex);
  return shared.requested;
}

}  // namespace platform
