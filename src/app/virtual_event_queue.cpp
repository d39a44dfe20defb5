/*
 * Holds queued events and timers under one mutex, with a condition variable that is woken whenever
 * events are added. Time stands still until advance moves clock_; advance walks the timers from
 * due time to due time and queues their ticks through fire_due_timers. Timers repeat at their
 * interval. A timer whose tick is still queued gets no second tick. wait_for and wait_until_queued
 * block a consumer thread until push, post or a tick fills the queue.
 */
#include "app/virtual_event_queue.h"

#include <algorithm>

using platform::Event;
using platform::EventType;

uint32_t VirtualEventQueue::now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

void VirtualEventQueue::push(Event event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  queued_.notify_all();
}

void VirtualEventQueue::post(platform::WakeKind kind) {
  Event event;
  event.type = EventType::wake;
  event.wake = kind;
  event.time = now();
  push(std::move(event));
}

void VirtualEventQueue::post_quit() { push(Event{}); }

bool VirtualEventQueue::wait_for(platform::WakeKind kind) {
  std::unique_lock lock(mutex_);
  for (;;) {
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      // A quit anywhere in the queue ends the wait, even when a matching wake-up sits further
      // along; the quit itself stays queued.
      if (it->type == EventType::quit) return false;
      if (it->type == EventType::wake && it->wake == kind) {
        events_.erase(it);
        return true;
      }
    }
    queued_.wait(lock);
  }
}

void VirtualEventQueue::set_timer(platform::TimerId id, uint32_t milliseconds) {
  kill_timer(id);
  std::lock_guard lock(mutex_);
  // A zero interval becomes 1 ms so that a due timer always moves forward: set at clock 100 with
  // 0, it is due at 101.
  uint32_t interval = std::max<uint32_t>(milliseconds, 1);
  timers_[id] = TimerState{interval, clock_ + interval};
}

void VirtualEventQueue::kill_timer(platform::TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
  std::erase_if(events_, [&](const Event& e) { return e.type == EventType::timer && e.timer == id; });
}

bool VirtualEventQueue::poll(Event& event) {
  std::lock_guard lock(mutex_);
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

void VirtualEventQueue::advance(uint32_t milliseconds) {
  std::lock_guard lock(mutex_);
  uint32_t target = clock_ + milliseconds;
  // Step from one due time to the next so that the ticks queue in due order.
  for (;;) {
    std::optional<uint32_t> next;
    for (const auto& [id, state] : timers_) {
      // Due times are compared by their difference cast to int32_t, which keeps the order right
      // when the 32-bit clock wraps around.
      if (int32_t(state.next_due - target) <= 0 && (!next || int32_t(state.next_due - *next) < 0)) {
        next = state.next_due;
      }
    }
    if (!next) break;
    // Example: timers A of 30 ms and B of 50 ms set at clock 0, then advance(100). The steps are
    // 30 (A ticks), 50 (B ticks), 60 and 90 (A's tick is still queued, so none is added), and 100
    // (B's tick is still queued). Only two ticks are queued, and the clock ends at 100.
    clock_ = *next;
    fire_due_timers();
  }
  clock_ = target;
}

void VirtualEventQueue::fire_due_timers() {
  for (auto& [timer_id, state] : timers_) {
    const auto id = timer_id;  // a structured binding cannot be captured by every compiler we build with
    if (int32_t(state.next_due - clock_) > 0) continue;
    bool pending = std::any_of(events_.begin(), events_.end(),
                               [&](const Event& e) { return e.type == EventType::timer && e.timer == id; });
    if (!pending) {
      Event tick;
      tick.type = EventType::timer;
      tick.timer = id;
      tick.time = clock_;
      events_.push_back(tick);
    }
    // The next due time counts from the clock at firing, not from the old due time.
    state.next_due = clock_ + state.interval;
  }
  queued_.notify_all();
}

std::optional<uint32_t> VirtualEventQueue::next_timer() const {
  std::lock_guard lock(mutex_);
  std::optional<uint32_t> next;
  for (const auto& [id, state] : timers_) {
    // Unsigned difference from the clock: a timer due at 120 with the clock at 100 gives 20.
    uint32_t in = state.next_due - clock_;
    if (!next || in < *next) next = in;
  }
  return next;
}

void VirtualEventQueue::wait_until_queued() {
  std::unique_lock lock(mutex_);
  queued_.wait(lock, [&] { return !events_.empty(); });
}

size_t VirtualEventQueue::size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

std::optional<uint32_t> VirtualEventQueue::timer_interval(platform::TimerId id) const {
  std::lock_guard lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.interval;
}
