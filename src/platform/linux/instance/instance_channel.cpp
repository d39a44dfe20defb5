// The hand-over channel: a Unix-domain stream socket <folder>/<name>.socket
// (0600, in the user's private folder). The running instance accepts one
// connection at a time on its own thread, checks that the peer is the same
// user, reads one bounded record and answers with one byte.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "base/log.h"
#include "platform/linux/instance/instance_paths.h"
#include "platform/single_instance.h"

namespace platform {

namespace {

// A peer that stops sending in the middle of a record is dropped after this.
constexpr int kReceiveTimeoutSeconds = 2;
// A launch waits this long for the running instance to confirm.
constexpr int kReplyTimeoutSeconds = 5;

sockaddr_un address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);  // instance_paths checked the length
  return address;
}

void set_timeouts(int fd, int seconds) {
  timeval time{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
}

// False on end of stream, error or time-out.
bool read_all(int fd, uint8_t* out, size_t count) {
  while (count > 0) {
    ssize_t got = recv(fd, out, count, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    count -= size_t(got);
  }
  return true;
}

bool write_all(int fd, const uint8_t* in, size_t count) {
  while (count > 0) {
    ssize_t sent = send(fd, in, count, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    in += sent;
    count -= size_t(sent);
  }
  return true;
}

void reply(int fd, HandOverReply answer) {
  uint8_t byte = uint8_t(answer);
  write_all(fd, &byte, 1);
}

class SocketChannel final : public InstanceChannel {
 public:
  SocketChannel(instance::InstancePaths paths, int listener, ino_t inode, HandOverReceiver receiver)
      : paths_(std::move(paths)), listener_(listener), inode_(inode), receiver_(std::move(receiver)) {
    if (pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { serve(); });
  }

  ~SocketChannel() override {
    if (wake_[1] >= 0) {
      uint8_t byte = 0;
      while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
      }
    } else {
      shutdown(listener_, SHUT_RDWR);
    }
    thread_.join();
    close(listener_);
    for (int fd : wake_) {
      if (fd >= 0) close(fd);
    }
    remove_socket_file();
  }

 private:
  void serve() {
    for (;;) {
      std::array<pollfd, 2> fds{pollfd{listener_, POLLIN, 0}, pollfd{wake_[0], POLLIN, 0}};
      int ready = poll(fds.data(), wake_[0] >= 0 ? 2 : 1, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) return;
      if (!(fds[0].revents & POLLIN)) continue;
      int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer < 0) continue;
      serve_peer(peer);
      close(peer);
    }
  }

  void serve_peer(int peer) {
    ucred credential{};
    socklen_t size = sizeof credential;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credential, &size) != 0 ||
        !peer_allowed(PeerCredential{uint32_t(credential.uid), int32_t(credential.pid)}, uint32_t(getuid()))) {
      log() << "single instance: hand-over from another user refused, pid=" << int32_t(credential.pid) << "\n";
      reply(peer, HandOverReply::refused);
      return;
    }
    set_timeouts(peer, kReceiveTimeoutSeconds);
    std::array<uint8_t, kHandOverHeaderBytes> header{};
    if (!read_all(peer, header.data(), header.size())) return;
    HandOverRecord record;
    uint32_t byte_count = 0;
    if (!decode_hand_over_header(header, record.data, byte_count)) {
      log() << "single instance: hand-over of " << byte_count << " bytes refused\n";
      reply(peer, HandOverReply::refused);
      return;
    }
    std::vector<uint8_t> bytes(byte_count);
    if (!read_all(peer, bytes.data(), bytes.size())) return;
    record.text = decode_hand_over_text(bytes);
    reply(peer, receiver_(record));
  }

  // Only while no launch holds the lock, and only if the socket is still the
  // one this channel made: a newer instance may already have replaced it.
  void remove_socket_file() {
    int fd = open(paths_.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat status {};
      if (lstat(paths_.socket.c_str(), &status) == 0 && status.st_ino == inode_) unlink(paths_.socket.c_str());
    }
    close(fd);
  }

  instance::InstancePaths paths_;
  int listener_;
  ino_t inode_;
  HandOverReceiver receiver_;
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<InstanceChannel> open_instance_channel(const std::u16string& name, HandOverReceiver receiver) {
  std::optional<instance::InstancePaths> paths = instance::instance_paths(name);
  if (!paths) return nullptr;
  struct stat status {};
  if (lstat(paths->socket.c_str(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode)) {
      log() << "single instance: " << paths->socket << " is not a socket\n";
      return nullptr;
    }
    unlink(paths->socket.c_str());  // left by an instance that ended without removing it
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_un address = address_of(paths->socket);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(paths->socket.c_str(), 0600) != 0 ||
      listen(fd, 8) != 0 || lstat(paths->socket.c_str(), &status) != 0) {
    log() << "single instance: cannot listen on " << paths->socket << "\n";
    close(fd);
    return nullptr;
  }
  return std::make_unique<SocketChannel>(std::move(*paths), fd, status.st_ino, std::move(receiver));
}

HandOverResult hand_over(const std::u16string& name, const HandOverRecord& record) {
  std::optional<instance::InstancePaths> paths = instance::instance_paths(name);
  if (!paths) return HandOverResult::no_instance;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return HandOverResult::no_instance;
  sockaddr_un address = address_of(paths->socket);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return HandOverResult::no_instance;
  }
  set_timeouts(fd, kReplyTimeoutSeconds);
  std::vector<uint8_t> bytes = encode_hand_over(record);
  uint8_t answer = 0;
  write_all(fd, bytes.data(), bytes.size());  // a refusal may cut the sending short; the answer tells
  ssize_t got = -1;
  do {
    got = recv(fd, &answer, 1, 0);
  } while (got < 0 && errno == EINTR);
  int error = errno;
  close(fd);
  if (got == 1) {
    if (answer == uint8_t(HandOverReply::queued)) return HandOverResult::delivered;
    if (answer == uint8_t(HandOverReply::dialog)) return HandOverResult::dialog;
    return HandOverResult::failed;
  }
  // Closed without an answer: the instance was ending. It no longer counts.
  if (got == 0 || (got < 0 && (error == ECONNRESET || error == EPIPE))) return HandOverResult::no_instance;
  return HandOverResult::failed;
}

}  // namespace platform
