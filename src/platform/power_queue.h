// The user's power-notification queue: a message queue private to the user
// that carries power records (device/power_record.h) from whatever watches
// the system's power state (vantoro-power) to the launcher.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// The queue the running launcher of this user listens on, as it recorded it
// in the user's private folder ($XDG_RUNTIME_DIR, else /tmp/vantoro-<uid>);
// empty when none is recorded.
std::string power_queue_name();

// Queue options: at most 10 waiting records of at most 276 bytes each.
constexpr long power_queue_max_records = 10;
constexpr size_t power_queue_record_size = 276;

// The launcher's receiving end. It removes its queue (and its record) when
// destroyed.
class PowerQueueReader {
 public:
  enum class Result { record, timeout, failed };
  virtual ~PowerQueueReader() = default;
  // Waits up to `timeout_ms` (without limit when it is negative) for one
  // record and copies it into `buffer` (which holds at least
  // power_queue_record_size bytes); `size` gets its length.
  virtual Result read(std::span<uint8_t> buffer, size_t& size, int timeout_ms) = 0;
  // Ends a waiting read at once with an empty record (when the queue has room).
  virtual void wake() = 0;
};

// The launcher's queue: a new one (mode 0600) under a name nobody can guess
// or take first ("/vantoro-power-<uid>-" and 32 random hexadecimal digits),
// recorded for power_queue_name(). The record stays held while the reader
// lives: a second launcher of the same user and folder gets no queue and
// leaves the first one's alone, and a queue that an ended launcher left
// behind is removed. Null, with the reason in `error`, when there is no
// private folder, the record is held, or no queue can be made.
std::unique_ptr<PowerQueueReader> open_power_queue(std::string& error);

// A new queue of exactly this name (tests); a queue that already has the
// name is never taken over or removed. Null, with the reason in `error`.
std::unique_ptr<PowerQueueReader> create_power_queue(const std::string& name, std::string& error);

// Posts one record without waiting. False, with the reason in `error`, when
// no launcher listens, the queue is full or not the user's own, or the record
// is too long.
bool post_power_record(const std::string& name, std::span<const uint8_t> record, std::string& error);

}  // namespace platform
