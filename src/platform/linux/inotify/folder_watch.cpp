#include "platform/folder_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/log.h"

namespace platform {
namespace {

constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_ATTRIB |
                             IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// An entry appearing; added to what the folder is watched for already.
constexpr uint32_t kAppearing = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD;

class InotifyWatch final : public FolderWatch {
 public:
  explicit InotifyWatch(int fd) : fd_(fd) {}
  ~InotifyWatch() override {
    if (waiter_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      asked_.notify_one();
      const uint64_t one = 1;
      if (write(stop_, &one, sizeof one) < 0) log() << "folder watch: cannot wake its thread to stop\n";
      waiter_.join();
      close(stop_);
    }
    close(fd_);
  }
  InotifyWatch(const InotifyWatch&) = delete;
  InotifyWatch& operator=(const InotifyWatch&) = delete;

  bool add(const std::string& folder) override {
    // Every change counts: a watch for entries only is widened, not replaced.
    const int watch = inotify_add_watch(fd_, folder.c_str(), kEvents | IN_MASK_ADD);
    if (watch < 0) return false;
    watches_[watch].whole = true;
    return true;
  }

  bool add_for_entry(const std::string& folder, const std::string& name) override {
    const int watch = inotify_add_watch(fd_, folder.c_str(), kAppearing);
    if (watch < 0) return false;
    watches_[watch].names.insert(name);
    return true;
  }

  bool changed() override {
    const bool any = read_news();
    {
      std::lock_guard lock(mutex_);
      read_since_told_ = true;
    }
    asked_.notify_one();
    return any;
  }

  void notify(std::function<void()> told) override {
    if (waiter_.joinable()) return;
    stop_ = eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) {
      log() << "folder watch: no eventfd (" << strerror(errno) << "): changes are not noticed\n";
      return;
    }
    told_ = std::move(told);
    waiter_ = std::thread([this] { wait_for_news(); });
  }

 private:
  struct Watched {
    bool whole = false;           // every change in the folder counts
    std::set<std::string> names;  // else only these entries appearing
  };

  // Reads the whole queue; a full queue (IN_Q_OVERFLOW) counts as a change too.
  bool read_news() {
    bool any = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return any;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (at > got) break;  // the kernel never splits an event; a short read would be damage
        any = counts(*event) || any;
      }
    }
  }

  bool counts(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) return true;
    const auto it = watches_.find(event.wd);
    if (it == watches_.end()) return false;
    if (event.mask & IN_IGNORED) {  // the folder went away, and its watch with it
      const bool whole = it->second.whole;
      watches_.erase(it);
      return whole;
    }
    if (it->second.whole) return true;
    const std::string name(event.name, event.len ? strnlen(event.name, event.len) : 0);
    return (event.mask & (IN_CREATE | IN_MOVED_TO)) && it->second.names.contains(name);
  }

  // The thread: sleeps until the queue has news, tells, and sleeps again
  // until the news was read (the queue stays readable until then).
  void wait_for_news() {
    pthread_setname_np(pthread_self(), "folder-watch");
    for (;;) {
      pollfd waited[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(waited, 2, -1) < 0) {
        if (errno == EINTR) continue;
        log() << "folder watch: poll failed (" << strerror(errno) << "): changes are no longer noticed\n";
        return;
      }
      if (waited[1].revents) return;
      if (!(waited[0].revents & POLLIN)) continue;
      std::unique_lock lock(mutex_);
      if (stopping_) return;
      read_since_told_ = false;
      lock.unlock();
      told_();
      lock.lock();
      asked_.wait(lock, [this] { return read_since_told_ || stopping_; });
      if (stopping_) return;
    }
  }

  int fd_;
  std::map<int, Watched> watches_;  // by watch descriptor
  std::function<void()> told_;
  int stop_ = -1;  // eventfd that ends the thread's wait
  std::mutex mutex_;
  std::condition_variable asked_;
  bool read_since_told_ = false;
  bool stopping_ = false;
  std::thread waiter_;
};

}  // namespace

std::unique_ptr<FolderWatch> make_folder_watch() {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    log() << "inotify is not available: the program list follows changes only on a rebuild\n";
    return nullptr;
  }
  return std::make_unique<InotifyWatch>(fd);
}

}  // namespace platform
