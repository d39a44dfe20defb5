/*
 * Runs a derived class's run() on a std::thread, with an atomic finished flag set when run()
 * returns and a stop flag guarded by a mutex and a condition variable that wait_for_stop sleeps
 * on.
 */
#include "base/thread.h"

#include <system_error>

#include "base/log.h"

Thread::~Thread() {
  // Reached with a live thread only when a derived class forgot to join.
  request_stop();
  join();
}

bool Thread::start() {
  if (running()) return false;
  // Joins a thread whose run() has returned, since assigning over a joinable std::thread ends the
  // process.
  join();
  stop_ = false;
  finished_ = false;
  try {
    thread_ = std::thread([this] {
      run();
      finished_ = true;
    });
  } catch (const std::system_error& error) {
    finished_ = true;
    log() << "Thread::start " << error.what() << "\n";
    return false;
  }
  return true;
}

void Thread::request_stop() {
  {
    std::lock_guard<std::mutex> lock(stop_mutex_);
    stop_ = true;
  }
  stop_changed_.notify_all();
}

void Thread::join() {
  if (thread_.joinable()) thread_.join();
}

bool Thread::wait_for_stop(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> lock(stop_mutex_);
  return stop_changed_.wait_for(lock, time, [this] { return stop_.load(); });
}
