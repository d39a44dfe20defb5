// Single-instance services: a lock that lets one launch of a program at a
// time look for a running instance, and a channel on which the running
// instance receives the command lines of later launches.
//
// A hand-over travels as one record: the data word (0 for a command line)
// and the byte count, both 32-bit little-endian, then that many bytes of
// UTF-16LE text without a terminator. The receiver answers with one byte
// (HandOverReply) once it has dealt with the record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct HandOverRecord {
  uint32_t data = 0;
  std::u16string text;
};

inline constexpr size_t kHandOverHeaderBytes = 8;
// The longest command line a launch can have (32767 characters) and no more.
inline constexpr uint32_t kMaxHandOverBytes = 65534;

std::vector<uint8_t> encode_hand_over(const HandOverRecord& record);
// Reads the data word and the byte count; false for a count over the limit.
bool decode_hand_over_header(std::span<const uint8_t, kHandOverHeaderBytes> header, uint32_t& data,
                             uint32_t& byte_count);
// byte_count / 2 characters (an odd last byte is dropped).
std::u16string decode_hand_over_text(std::span<const uint8_t> bytes);

// Gathers one record from the bytes of a connection as they arrive, however
// they are cut: the header, then as many bytes as it announces.
class HandOverDecoder {
 public:
  enum class State { more, complete, refused };
  // Bytes the record still needs; add() takes no more than this.
  size_t wanted() const;
  // Takes the next bytes of the connection (at most wanted()).
  State add(std::span<const uint8_t> bytes);
  State state() const { return state_; }
  // The record once complete.
  const HandOverRecord& record() const { return record_; }
  // The byte count announced by a refused header.
  uint32_t announced() const { return byte_count_; }

 private:
  State state_ = State::more;
  bool header_read_ = false;
  std::vector<uint8_t> bytes_;  // of the header, then of the text
  uint32_t byte_count_ = 0;
  HandOverRecord record_;
};

// Who is on the other end of a local connection.
struct PeerCredential {
  uint32_t uid = 0;
  int32_t pid = 0;
};
// Command lines are taken only from processes of the same user.
bool peer_allowed(const PeerCredential& peer, uint32_t own_uid);

enum class HandOverReply : uint8_t {
  queued = 1,   // the text waits for the user-interface thread
  dialog = 2,   // a message box is up: it was brought to the front, the text dropped
  refused = 3,  // bad record or foreign sender
};

// Held until destroyed.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// Blocks until the launch lock of `name` (a window-class name) is ours.
// Null, with a log line, when no lock can be made here.
std::unique_ptr<InstanceLock> lock_instance(const std::u16string& name);

enum class HandOverResult {
  no_instance,  // nobody listens for `name`
  delivered,    // the running instance queued the text
  dialog,       // the running instance shows a message box and raised it
  failed,       // an instance listens but did not confirm (refused, timed out)
};
// Sends the record to the instance listening for `name` and waits for its answer.
HandOverResult hand_over(const std::u16string& name, const HandOverRecord& record);

// Listens for hand-overs until destroyed; the receiver runs on the channel's
// own thread, one record at a time. Connections are served side by side,
// each with one short deadline for its whole record, and only a few may wait
// at once: no client, idle or slow, holds up a later launch.
class InstanceChannel {
 public:
  virtual ~InstanceChannel() = default;
};
using HandOverReceiver = std::function<HandOverReply(const HandOverRecord&)>;
// Call with the launch lock held (a stale channel left by a crashed instance
// is replaced). Null, with a log line, when the channel cannot be opened.
std::unique_ptr<InstanceChannel> open_instance_channel(const std::u16string& name, HandOverReceiver receiver);

// Brings this process's top-level windows titled `title` to the front (the
// message box it shows). Any thread. False when nothing could be raised.
bool raise_own_windows(const std::u16string& title);

}  // namespace platform
