// Helpers of the power tests: queue names of their own (so that a running
// launcher is never disturbed) and waiting for the worker thread.
#pragma once
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "device/power_record.h"
#include "platform/power_queue.h"

inline std::string test_queue_name() {
  static std::atomic<int> counter{0};
  return "/vantoro-test-power-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// Polls the condition for up to five seconds.
inline bool eventually(const std::function<bool()>& condition) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline bool post(const std::string& queue, const PowerRecord& record) {
  std::string error;
  return platform::post_power_record(queue, encode_power_record(record), error);
}
