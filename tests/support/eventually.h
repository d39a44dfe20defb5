// Waits for a condition that another process or thread brings about.
#pragma once
#include <chrono>
#include <thread>

// Asks `done` every 20 ms until it holds or `milliseconds` have passed;
// whether it held.
template <typename Predicate>
bool eventually_within(Predicate done, int milliseconds = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
