// The hand-over channel: a Unix-domain stream socket <folder>/<name>.socket
// (0600, in the user's private folder). The running instance serves its
// connections side by side on its own thread: it checks that each peer is
// the same user, reads one bounded record from it before one deadline for
// the whole record, and answers with one byte. Only a few connections may
// wait at once; the oldest gives way to a new one.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "base/log.h"
#include "platform/linux/instance/instance_paths.h"
#include "platform/single_instance.h"

namespace platform {

namespace {

// A peer must send its whole record within this time after it connected: a
// launch sends it at once.
constexpr auto kRecordTime = std::chrono::milliseconds(500);
// Connections waiting for their records at most.
constexpr size_t kMaxWaitingPeers = 16;
// A launch waits this long for the running instance to confirm.
constexpr int kReplyTimeoutSeconds = 5;

sockaddr_un address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);  // instance_paths checked the length
  return address;
}

// A connection to the socket at path, or -1 when nobody listens there.
int connect_to(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address = address_of(path);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

void set_timeouts(int fd, int seconds) {
  timeval time{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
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

// Never waits: the peer's socket has room for one byte, or the peer is not
// reading and loses its answer.
void reply(int fd, HandOverReply answer) {
  uint8_t byte = uint8_t(answer);
  while (send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EINTR) {
  }
}

bool same_user(int peer) {
  ucred credential{};
  socklen_t size = sizeof credential;
  if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credential, &size) == 0 &&
      peer_allowed(PeerCredential{uint32_t(credential.uid), int32_t(credential.pid)}, uint32_t(getuid())))
    return true;
  log() << "single instance: hand-over from another user refused, pid=" << int32_t(credential.pid) << "\n";
  return false;
}

using Clock = std::chrono::steady_clock;

// A connection whose record is still arriving.
struct WaitingPeer {
  int fd;
  Clock::time_point deadline;
  HandOverDecoder decoder;
};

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
    std::vector<WaitingPeer> peers;
    std::vector<pollfd> fds;
    for (;;) {
      fds.assign({pollfd{listener_, POLLIN, 0}, pollfd{wake_[0], POLLIN, 0}});
      for (const WaitingPeer& peer : peers) fds.push_back(pollfd{peer.fd, POLLIN, 0});
      const int ready = poll(fds.data(), fds.size(), wait_ms(peers));
      if (ready < 0 && errno != EINTR) break;
      if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) break;
      for (size_t i = 0; i < peers.size(); ++i) {
        if (fds[i + 2].revents != 0) receive(peers[i]);
      }
      drop_finished(peers);
      if (fds[0].revents & POLLIN) accept_peers(peers);
    }
    for (const WaitingPeer& peer : peers) close(peer.fd);
  }

  // Until the nearest deadline; no limit while nobody waits.
  static int wait_ms(const std::vector<WaitingPeer>& peers) {
    if (peers.empty()) return -1;
    Clock::time_point first = peers.front().deadline;
    for (const WaitingPeer& peer : peers) first = std::min(first, peer.deadline);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 60000));
  }

  void accept_peers(std::vector<WaitingPeer>& peers) {
    for (;;) {
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        if (errno == EINTR) continue;
        // Out of descriptors: the connection waits in the backlog; do not
        // spin on it meanwhile.
        if (errno != EAGAIN && errno != EWOULDBLOCK) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
      }
      if (!same_user(fd)) {
        reply(fd, HandOverReply::refused);
        close(fd);
        continue;
      }
      if (peers.size() >= kMaxWaitingPeers) {
        log() << "single instance: too many waiting connections, the oldest dropped\n";
        close(peers.front().fd);
        peers.erase(peers.begin());
      }
      peers.push_back(WaitingPeer{fd, Clock::now() + kRecordTime, {}});
    }
  }

  // Reads what has arrived, without waiting, and answers a complete record.
  void receive(WaitingPeer& peer) {
    std::array<uint8_t, 4096> buffer{};
    while (peer.decoder.state() == HandOverDecoder::State::more) {
      const ssize_t got = recv(peer.fd, buffer.data(), std::min(buffer.size(), peer.decoder.wanted()), MSG_DONTWAIT);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (got <= 0) {
        peer.deadline = Clock::time_point::min();  // ended or failed half-way: dropped
        return;
      }
      peer.decoder.add(std::span<const uint8_t>(buffer.data(), size_t(got)));
    }
    if (peer.decoder.state() == HandOverDecoder::State::refused) {
      log() << "single instance: hand-over of " << peer.decoder.announced() << " bytes refused\n";
      reply(peer.fd, HandOverReply::refused);
    } else {
      reply(peer.fd, receiver_(peer.decoder.record()));
    }
  }

  // Closes the connections that were answered or whose time is up.
  static void drop_finished(std::vector<WaitingPeer>& peers) {
    const Clock::time_point now = Clock::now();
    std::erase_if(peers, [now](const WaitingPeer& peer) {
      const bool waiting = peer.decoder.state() == HandOverDecoder::State::more && peer.deadline > now;
      if (!waiting) close(peer.fd);
      return !waiting;
    });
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
    // A launch without the lock may get here while an instance listens:
    // its socket is never taken away.
    if (const int probe = connect_to(paths->socket); probe >= 0) {
      close(probe);
      log() << "single instance: an instance listens on " << paths->socket << "\n";
      return nullptr;
    }
    unlink(paths->socket.c_str());  // left by an instance that ended without removing it
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  sockaddr_un address = address_of(paths->socket);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(paths->socket.c_str(), 0600) != 0 ||
      listen(fd, SOMAXCONN) != 0 || lstat(paths->socket.c_str(), &status) != 0) {
    log() << "single instance: cannot listen on " << paths->socket << "\n";
    close(fd);
    return nullptr;
  }
  return std::make_unique<SocketChannel>(std::move(*paths), fd, status.st_ino, std::move(receiver));
}

HandOverResult hand_over(const std::u16string& name, const HandOverRecord& record) {
  std::optional<instance::InstancePaths> paths = instance::instance_paths(name);
  if (!paths) return HandOverResult::no_instance;
  const int fd = connect_to(paths->socket);
  if (fd < 0) return HandOverResult::no_instance;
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
