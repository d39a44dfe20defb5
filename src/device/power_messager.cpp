#include "device/power_messager.h"

#include <chrono>
#include <span>

#include "device/date_time.h"
#include "device/power_record.h"
#include "base/log.h"

std::atomic<uint8_t> unattended_seen{0};

namespace {

// The worker sleeps until a record comes: a stop request wakes it through
// the queue. A failing queue is tried again once a second.
constexpr int wait_until_a_record = -1;
constexpr int retry_ms = 1000;
// Room for any record of the queue with space to spare.
constexpr size_t read_buffer_size = 536;

std::optional<PowerRecord> handle_record(std::span<const uint8_t> bytes) {
  std::optional<PowerRecord> record = decode_power_record(bytes);
  if (!record) return std::nullopt;
  if (record->flags & power::state_unattended) unattended_seen = 1;
  // One write, so that lines of other threads cannot land inside it.
  std::u16string line = u"PowerMessager " + time_text(DateTime::now(), true) + u" " +
                        power_bits_text(record->message, record->flags) + u"\n";
  log() << line;
  return record;
}

}  // namespace

PowerMessager::PowerMessager() {
  std::string error;
  queue_ = platform::open_power_queue(error);
  report(error);
}

PowerMessager::PowerMessager(const std::string& queue_name) {
  std::string error;
  queue_ = platform::create_power_queue(queue_name, error);
  report(error);
}

void PowerMessager::report(const std::string& error) const {
  if (!queue_) {
    log() << "PowerMessagers error 1\n";
    log() << "PowerMessagers " << error << "\n";
    return;
  }
  log() << "PowerMessagers ready\n";
}

PowerMessager::~PowerMessager() {
  request_stop();
  if (queue_) queue_->wake();
  join();
}

void PowerMessager::run() {
  uint8_t buffer[read_buffer_size];
  while (!stop_requested()) {
    size_t size = 0;
    auto result = queue_ ? queue_->read(buffer, size, wait_until_a_record) : platform::PowerQueueReader::Result::failed;
    if (result == platform::PowerQueueReader::Result::record) {
      const std::optional<PowerRecord> record = handle_record(std::span<const uint8_t>(buffer, size));
      if (record && listener_) listener_(*record);
    } else if (result == platform::PowerQueueReader::Result::failed) {
      // Without a working queue, wait instead of spinning on failed reads.
      wait_for_stop(std::chrono::milliseconds(retry_ms));
    }
  }
}
