// The launch lock: flock on <folder>/<name>.lock, released when the
// descriptor closes (also when the process ends in any way).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/log.h"
#include "platform/linux/instance/instance_paths.h"
#include "platform/single_instance.h"

namespace platform {

namespace {

class FileLock final : public InstanceLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override { close(fd_); }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<InstanceLock> lock_instance(const std::u16string& name) {
  std::optional<instance::InstancePaths> paths = instance::instance_paths(name);
  if (!paths) return nullptr;
  int fd = open(paths->lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    log() << "single instance: cannot open " << paths->lock << "\n";
    return nullptr;
  }
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    log() << "single instance: cannot lock " << paths->lock << "\n";
    close(fd);
    return nullptr;
  }
  return std::make_unique<FileLock>(fd);
}

}  // namespace platform
