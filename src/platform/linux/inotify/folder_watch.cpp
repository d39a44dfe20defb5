#include "platform/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>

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
  ~InotifyWatch() override { close(fd_); }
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

  // A full queue (IN_Q_OVERFLOW) counts as a change too.
  bool changed() override {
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

 private:
  struct Watched {
    bool whole = false;           // every change in the folder counts
    std::set<std::string> names;  // else only these entries appearing
  };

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

  int fd_;
  std::map<int, Watched> watches_;  // by watch descriptor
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
