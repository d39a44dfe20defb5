// Active objects: work that completes later (a timer running out, a job
// another thread finishes) is brought back to the user-interface thread.
// Whoever completes a request calls ActiveScheduler::notify, from any
// thread; the scheduler runs the object's on_complete on the user-interface
// thread between two events of the loop, never during a frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/event_queue.h"

class ActiveObject {
 public:
  ActiveObject();
  // Throws when the object is still active.
  virtual ~ActiveObject() noexcept(false);
  ActiveObject(const ActiveObject&) = delete;
  ActiveObject& operator=(const ActiveObject&) = delete;

  // The completion, run on the user-interface thread.
  virtual void on_complete() = 0;
  // Asked by cancel to complete the request at once.
  virtual void do_cancel() = 0;

  bool is_active() const { return active_; }
  uint32_t id() const { return id_; }

 private:
  friend class ActiveScheduler;
  std::atomic<bool> active_{false};
  uint32_t id_;  // construction order, for error messages
};

// An active object that completes at a due time, or up to a tenth of its
// delay later when that lets it share a wake-up with another one.
class CTimedActive : public ActiveObject {
 public:
  uint32_t due_time() const { return due_time_; }

 protected:
  uint32_t due_time_ = 0;  // tick count, milliseconds
  uint32_t slack_ = 0;     // milliseconds it may run late

 private:
  friend class ActiveScheduler;
};

// One per process, owned by the window host. The timed objects share one
// platform timer, set to the nearest due time, or later within that
// object's slack when others come due meanwhile: they all run on one wake-up.
class ActiveScheduler {
 public:
  explicit ActiveScheduler(platform::EventQueue& queue);
  // Throws when active objects remain.
  ~ActiveScheduler() noexcept(false);
  ActiveScheduler(const ActiveScheduler&) = delete;
  ActiveScheduler& operator=(const ActiveScheduler&) = delete;

  void set_active(ActiveObject& object);
  // Any thread.
  void notify(ActiveObject& object);
  // Runs every object completed so far (the handler of the actives wake-up).
  bool process_actives();
  // Completes the object at once without running its on_complete. Does
  // nothing for an object that is not active.
  void cancel(ActiveObject& object);
  // Schedules a timed object `seconds` from now (cancelling it first when active).
  void after(CTimedActive& object, double seconds);
  // Notifies the timed objects that are due and sets the timer for the rest
  // (also the handler of the scheduler's timer).
  void reschedule();

  uint32_t now();
  int32_t active_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
