#include "platform/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include "base/log.h"

namespace platform {
namespace {

constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_ATTRIB |
                             IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

class InotifyWatch final : public FolderWatch {
 public:
  explicit InotifyWatch(int fd) : fd_(fd) {}
  ~InotifyWatch() override { close(fd_); }
  InotifyWatch(const InotifyWatch&) = delete;
  InotifyWatch& operator=(const InotifyWatch&) = delete;

  bool add(const std::string& folder) override { return inotify_add_watch(fd_, folder.c_str(), kEvents) >= 0; }

  // The events themselves do not matter, only that there were some; a full
  // queue (IN_Q_OVERFLOW) counts as a change too.
  bool changed() override {
    bool any = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return any;
      any = true;
    }
  }

 private:
  int fd_;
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
