// The event queue of an item library's active-object scheduler. The library
// has no event loop of its own: wake-ups and the scheduler's timer go to the
// host as messages to the parent window, and come back as TODAY_WAKE and
// TODAY_TIMER messages to the item's window, which hands them to the
// scheduler (process_actives, reschedule) on the host's thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/event_queue.h"
#include "today/today_item.h"

class ItemEventQueue final : public platform::EventQueue {
 public:
  explicit ItemEventQueue(TodayWindow* parent) : parent_(parent) {}

  // Wake-ups and timers need the window they come back to; until it is set
  // they are dropped (nothing can be waiting for them yet).
  void set_window(TodayWindow* window) { window_.store(window); }

  uint32_t now() override;
  // Any thread.
  void post(platform::WakeKind kind) override;
  void post_quit() override {}
  bool wait_for(platform::WakeKind kind) override;
  // Only the scheduler's timer exists here.
  void set_timer(platform::TimerId id, uint32_t milliseconds) override;
  void kill_timer(platform::TimerId id) override;
  // The item's events arrive as messages to its window, never through here:
  // poll finds nothing, and waiting is a programming mistake.
  bool poll(platform::Event& event) override;
  void wait(platform::Event& event) override;
  bool wait_up_to(platform::Event& event, uint32_t milliseconds) override;
  void sleep(uint32_t milliseconds) override;

 private:
  intptr_t send(uint32_t message, intptr_t lparam);

  TodayWindow* parent_;
  std::atomic<TodayWindow*> window_{nullptr};
  bool timer_running_ = false;
};
