// An event queue on a virtual clock: events and wake-ups are queued from any
// thread, timers tick only when the clock is moved on. It makes runs
// repeatable (input scripts) and lets tests drive time.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "platform/event_queue.h"

class VirtualEventQueue {
 public:
  explicit VirtualEventQueue(uint32_t start_time = 0) : clock_(start_time) {}

  uint32_t now() const;
  // Any thread.
  void push(platform::Event event);
  void post(platform::WakeKind kind);
  void post_quit();
  // Blocks until a wake-up of this kind is queued (from another thread) and
  // takes it; false once a quit is queued.
  bool wait_for(platform::WakeKind kind);
  void set_timer(platform::TimerId id, uint32_t milliseconds);
  void kill_timer(platform::TimerId id);
  bool poll(platform::Event& event);

  // Moves the clock, queueing one tick of each timer that comes due on the
  // way, in due order; a timer's tick is never queued twice.
  void advance(uint32_t milliseconds);
  // Milliseconds until the next timer is due; none while no timer runs.
  std::optional<uint32_t> next_timer() const;
  // Blocks until an event is queued.
  void wait_until_queued();
  size_t size() const;
  std::optional<uint32_t> timer_interval(platform::TimerId id) const;

 private:
  struct TimerState {
    uint32_t interval;
    uint32_t next_due;
  };
  void fire_due_timers();  // with the mutex held

  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<platform::Event> events_;
  std::map<platform::TimerId, TimerState> timers_;
  uint32_t clock_;
};
