// PowerMessager: the worker thread that reads the user's power queue, logs
// each notification and raises `unattended_seen` when the device enters its
// unattended state (the display went dark), so the launcher can lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/thread.h"
#include "device/power_record.h"
#include "platform/power_queue.h"

// Set to 1 by the worker on an unattended notification; read and cleared by
// the user-interface thread's lock watch.
extern std::atomic<uint8_t> unattended_seen;

class PowerMessager : public Thread {
 public:
  // The launcher's listener: opens its own queue, recorded for vantoro-power
  // (platform::open_power_queue), and logs "PowerMessagers ready" or, without
  // a queue, "PowerMessagers error 1" and why; the caller then calls start().
  PowerMessager();
  // The same on a new queue of exactly this name (tests).
  explicit PowerMessager(const std::string& queue_name);
  // Stops and joins the worker (woken at once through its queue) and
  // removes the queue.
  ~PowerMessager() override;

  bool has_queue() const { return queue_ != nullptr; }

  // Told of each notification on the worker thread, once it is logged.
  // Set before start().
  using RecordListener = std::function<void(const PowerRecord&)>;
  void set_listener(RecordListener listener) { listener_ = std::move(listener); }

 protected:
  void run() override;

 private:
  void report(const std::string& error) const;

  std::unique_ptr<platform::PowerQueueReader> queue_;
  RecordListener listener_;
};
