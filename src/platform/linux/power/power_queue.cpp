// The power queue as a POSIX message queue. The queue lives in a namespace
// shared by all users, so both ends check that it is the user's own and
// closed to everyone else before trusting it.
#include "platform/power_queue.h"

#include <errno.h>
#include <fcntl.h>
#include <mqueue.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool valid_name(const std::string& name, std::string& error) {
  if (name.size() < 2 || name.size() > 255 || name[0] != '/' || name.find('/', 1) != std::string::npos) {
    error = "invalid queue name \"" + name + "\" (one \"/\" followed by a name)";
    return false;
  }
  return true;
}

bool owned_by_user(mqd_t queue, const std::string& name, std::string& error) {
  struct stat info {};
  if (fstat(queue, &info) != 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  if (info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
    error = name + " belongs to another user or is open to others";
    return false;
  }
  return true;
}

class MessageQueueReader : public PowerQueueReader {
 public:
  MessageQueueReader(mqd_t queue, mqd_t waker, std::string name)
      : queue_(queue), waker_(waker), name_(std::move(name)) {}
  ~MessageQueueReader() override {
    mq_close(waker_);
    mq_close(queue_);
    mq_unlink(name_.c_str());
  }

  void wake() override { mq_send(waker_, "", 0, 0); }

  Result read(std::span<uint8_t> buffer, size_t& size, int timeout_ms) override {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeout_ms / 1000;
    deadline.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000;
    }
    ssize_t received = mq_timedreceive(queue_, reinterpret_cast<char*>(buffer.data()), buffer.size(), nullptr,
                                       &deadline);
    if (received >= 0) {
      size = static_cast<size_t>(received);
      return Result::record;
    }
    return errno == ETIMEDOUT || errno == EINTR ? Result::timeout : Result::failed;
  }

 private:
  mqd_t queue_;
  mqd_t waker_;  // the same queue, opened for writing
  std::string name_;
};

}  // namespace

std::string power_queue_name() {
  const char* name = std::getenv("VANTORO_POWER_QUEUE");
  if (name && *name) return name;
  return "/vantoro-power-" + std::to_string(geteuid());
}

std::unique_ptr<PowerQueueReader> create_power_queue(const std::string& name, std::string& error) {
  if (!valid_name(name, error)) return nullptr;
  // Another user's queue of this name cannot be removed (the folder is
  // sticky); creating with O_EXCL then fails instead of adopting it.
  mq_unlink(name.c_str());
  mq_attr options{};
  options.mq_maxmsg = power_queue_max_records;
  options.mq_msgsize = static_cast<long>(power_queue_record_size);
  mqd_t queue = mq_open(name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600, &options);
  if (queue == static_cast<mqd_t>(-1)) {
    error = name + ": " + std::strerror(errno);
    return nullptr;
  }
  mqd_t waker = mq_open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (waker == static_cast<mqd_t>(-1)) error = name + ": " + std::strerror(errno);
  if (waker == static_cast<mqd_t>(-1) || !owned_by_user(queue, name, error)) {
    if (waker != static_cast<mqd_t>(-1)) mq_close(waker);
    mq_close(queue);
    mq_unlink(name.c_str());
    return nullptr;
  }
  return std::make_unique<MessageQueueReader>(queue, waker, name);
}

bool post_power_record(const std::string& name, std::span<const uint8_t> record, std::string& error) {
  if (!valid_name(name, error)) return false;
  mqd_t queue = mq_open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (queue == static_cast<mqd_t>(-1)) {
    error = errno == ENOENT ? "no launcher is listening on " + name : name + ": " + std::strerror(errno);
    return false;
  }
  bool posted = owned_by_user(queue, name, error);
  if (posted && mq_send(queue, reinterpret_cast<const char*>(record.data()), record.size(), 0) != 0) {
    error = errno == EAGAIN     ? name + " is full (the launcher does not read it)"
            : errno == EMSGSIZE ? "the record is too long for " + name
                                : name + ": " + std::strerror(errno);
    posted = false;
  }
  mq_close(queue);
  return posted;
}

}  // namespace platform
