// The power queue as a POSIX message queue. The queue namespace is shared by
// all users, so the launcher's queue has a name nobody can guess or take
// first, recorded in the user's private folder, and both ends check that the
// queue is the user's own and closed to everyone else before trusting it.
#include "platform/power_queue.h"

#include <errno.h>
#include <fcntl.h>
#include <mqueue.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/linux/instance/instance_paths.h"

namespace platform {
namespace {

constexpr char kRecordFile[] = "vantoro-power.queue";
// Longest record file content read back: one queue name and its line end.
constexpr size_t kRecordBytes = 256;

bool valid_name(const std::string& name, std::string& error) {
  if (name.size() < 2 || name.size() > 255 || name[0] != '/' || name.find('/', 1) != std::string::npos) {
    error = "invalid queue name \"" + name + "\" (one \"/\" followed by a name)";
    return false;
  }
  return true;
}

// The user's own and closed to everyone else (a queue or the record file).
bool private_to_user(int fd, const std::string& name, std::string& error) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  if (info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
    error = name + " belongs to another user or is open to others";
    return false;
  }
  return true;
}

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

class MessageQueueReader : public PowerQueueReader {
 public:
  MessageQueueReader(mqd_t queue, mqd_t waker, std::string name) : queue_(queue), waker_(waker), name_(std::move(name)) {}
  ~MessageQueueReader() override {
    if (record_ >= 0) {
      (void)!ftruncate(record_, 0);  // nobody listens any more
      close(record_);
    }
    mq_close(waker_);
    mq_close(queue_);
    mq_unlink(name_.c_str());
  }

  // Keeps the record file (and its lock) until the queue goes.
  void hold_record(int fd) { record_ = fd; }

  void wake() override { mq_send(waker_, "", 0, 0); }

  Result read(std::span<uint8_t> buffer, size_t& size, int timeout_ms) override {
    char* bytes = reinterpret_cast<char*>(buffer.data());
    const timespec deadline = deadline_after(std::max(timeout_ms, 0));
    const ssize_t received = timeout_ms < 0 ? mq_receive(queue_, bytes, buffer.size(), nullptr)
                                            : mq_timedreceive(queue_, bytes, buffer.size(), nullptr, &deadline);
    if (received >= 0) {
      size = static_cast<size_t>(received);
      return Result::record;
    }
    return errno == ETIMEDOUT || errno == EINTR ? Result::timeout : Result::failed;
  }

 private:
  static timespec deadline_after(int timeout_ms) {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeout_ms / 1000;
    deadline.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000;
    }
    return deadline;
  }

  mqd_t queue_;
  mqd_t waker_;  // the same queue, opened for writing
  std::string name_;
  int record_ = -1;
};

std::unique_ptr<MessageQueueReader> make_queue(const std::string& name, std::string& error) {
  if (!valid_name(name, error)) return nullptr;
  mq_attr options{};
  options.mq_maxmsg = power_queue_max_records;
  options.mq_msgsize = static_cast<long>(power_queue_record_size);
  // O_EXCL: a queue of this name that is already there is never adopted.
  mqd_t queue = mq_open(name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600, &options);
  if (queue == static_cast<mqd_t>(-1)) {
    error = system_error(name);
    return nullptr;
  }
  mqd_t waker = mq_open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (waker == static_cast<mqd_t>(-1)) error = system_error(name);
  if (waker == static_cast<mqd_t>(-1) || !private_to_user(queue, name, error)) {
    if (waker != static_cast<mqd_t>(-1)) mq_close(waker);
    mq_close(queue);
    mq_unlink(name.c_str());
    return nullptr;
  }
  return std::make_unique<MessageQueueReader>(queue, waker, name);
}

std::string unguessable_name() {
  uint8_t random[16];
  size_t got = 0;
  while (got < sizeof random) {
    const ssize_t n = getrandom(random + got, sizeof random - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    got += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string name = "/vantoro-power-" + std::to_string(geteuid()) + "-";
  for (uint8_t byte : random) name += {digits[byte >> 4], digits[byte & 15]};
  return name;
}

std::optional<std::string> record_path() {
  std::optional<std::string> folder = instance::instance_folder();
  if (!folder) return std::nullopt;
  return *folder + "/" + kRecordFile;
}

// The queue name a record file holds, when it holds one.
std::string recorded_name(int fd) {
  char text[kRecordBytes];
  const ssize_t n = pread(fd, text, sizeof text, 0);
  if (n <= 0) return {};
  std::string name(text, static_cast<size_t>(n));
  name = name.substr(0, name.find('\n'));
  std::string error;
  return valid_name(name, error) ? name : std::string();
}

// A queue of ours named by the record of a launcher that has ended.
void remove_left_queue(int record) {
  const std::string name = recorded_name(record);
  if (name.empty()) return;
  mqd_t queue = mq_open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (queue == static_cast<mqd_t>(-1)) return;
  std::string error;
  const bool ours = private_to_user(queue, name, error);
  mq_close(queue);
  if (ours) mq_unlink(name.c_str());
}

bool write_record(int fd, const std::string& name) {
  const std::string line = name + "\n";
  return ftruncate(fd, 0) == 0 && pwrite(fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
}

}  // namespace

std::string power_queue_name() {
  const std::optional<std::string> path = record_path();
  if (!path) return {};
  const int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  std::string error;
  const std::string name = private_to_user(fd, *path, error) ? recorded_name(fd) : std::string();
  close(fd);
  return name;
}

std::unique_ptr<PowerQueueReader> open_power_queue(std::string& error) {
  const std::optional<std::string> path = record_path();
  if (!path) {
    error = "no private folder to record the power queue in";
    return nullptr;
  }
  const int record = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (record < 0) {
    error = system_error(*path);
    return nullptr;
  }
  // The folder is the user's alone, so a record open to others was made by
  // the user: it is closed again, never trusted as it is.
  struct stat info {};
  if (fstat(record, &info) != 0 || info.st_uid != geteuid() || !S_ISREG(info.st_mode) ||
      ((info.st_mode & 077) != 0 && fchmod(record, 0600) != 0)) {
    error = *path + " is not a file of this user only";
    close(record);
    return nullptr;
  }
  if (flock(record, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? "another launcher of this user listens for power notifications (" + *path + ")"
                                 : system_error(*path);
    close(record);
    return nullptr;
  }
  remove_left_queue(record);
  std::unique_ptr<MessageQueueReader> reader;
  const std::string name = unguessable_name();
  if (name.empty()) {
    error = system_error("no random name for the power queue");
  } else if ((reader = make_queue(name, error)) && !write_record(record, name)) {
    error = system_error(*path);
    reader.reset();
  }
  if (!reader) {
    close(record);
    return nullptr;
  }
  reader->hold_record(record);
  return reader;
}

std::unique_ptr<PowerQueueReader> create_power_queue(const std::string& name, std::string& error) {
  return make_queue(name, error);
}

bool post_power_record(const std::string& name, std::span<const uint8_t> record, std::string& error) {
  if (name.empty()) {
    error = "no launcher of this user is listening";
    return false;
  }
  if (!valid_name(name, error)) return false;
  mqd_t queue = mq_open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (queue == static_cast<mqd_t>(-1)) {
    error = errno == ENOENT ? "no launcher is listening on " + name : system_error(name);
    return false;
  }
  bool posted = private_to_user(queue, name, error);
  if (posted && mq_send(queue, reinterpret_cast<const char*>(record.data()), record.size(), 0) != 0) {
    error = errno == EAGAIN     ? name + " is full (the launcher does not read it)"
            : errno == EMSGSIZE ? "the record is too long for " + name
                                : system_error(name);
    posted = false;
  }
  mq_close(queue);
  return posted;
}

}  // namespace platform
