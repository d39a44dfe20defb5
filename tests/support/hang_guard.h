// A time bound for one step of a test: when the step has not finished within
// its bound, the test program ends at once with a failure that names the
// step. A hang then fails the test instead of blocking the run.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class HangGuard {
 public:
  HangGuard(std::string step, std::chrono::milliseconds bound);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread watch_;
};
