#include "base/stopwatch.h"

#include <time.h>

#include <cstdint>

void Stopwatch::start() { start_ = tick_count(); }

double Stopwatch::lap() {
  const unsigned now = tick_count();
  // 32-bit difference, so a lap across the tick counter's wrap stays right.
  const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(start_);
  start_ = now;
  return elapsed * 0.001;
}

unsigned tick_count() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<unsigned>(ms);
}
