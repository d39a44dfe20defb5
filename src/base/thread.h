// Thread: the base of the worker threads (the power listener, the uninstall
// worker). A derived class supplies run(), which returns soon after a stop is
// requested, and joins in its own destructor: run() may use the derived part,
// which is gone by the time the base destructor runs.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Thread {
 public:
  Thread() = default;
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts run() on a new thread; false when it is still running or no
  // thread can be created. A finished thread is joined first.
  bool start();
  void request_stop();
  bool stop_requested() const { return stop_.load(); }
  // Waits for the thread to end, without a time-out; nothing when none was started.
  void join();
  // From start() until run() has returned.
  bool running() const { return !finished_.load(); }

 protected:
  virtual void run() = 0;
  // Sleeps until a stop is requested or the time is up; true when stopping.
  bool wait_for_stop(std::chrono::milliseconds time);

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{true};
  std::mutex stop_mutex_;
  std::condition_variable stop_changed_;
};
