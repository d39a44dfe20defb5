#include "today/item_event_queue.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/stopwatch.h"

uint32_t ItemEventQueue::now() { return tick_count(); }

intptr_t ItemEventQueue::send(uint32_t message, intptr_t lparam) {
  TodayWindow* window = window_.load();
  if (!window || !parent_) return 0;
  return parent_->proc(parent_, message, reinterpret_cast<uintptr_t>(window), lparam);
}

void ItemEventQueue::post(platform::WakeKind kind) {
  if (kind == platform::WakeKind::actives) send(TODAYM_POSTWAKE, 0);
}

bool ItemEventQueue::wait_for(platform::WakeKind kind) {
  if (kind != platform::WakeKind::actives || !window_.load()) return false;
  return send(TODAYM_WAITWAKE, 0) != 0;
}

void ItemEventQueue::set_timer(platform::TimerId id, uint32_t milliseconds) {
  if (id != platform::TimerId::scheduler || !window_.load()) return;
  send(TODAYM_SETTIMER, static_cast<intptr_t>(milliseconds));
  timer_running_ = true;
}

void ItemEventQueue::kill_timer(platform::TimerId id) {
  // The scheduler kills its timer on every reschedule and when it goes away
  // (perhaps as the library is unloaded): the host hears of it only when a
  // timer runs.
  if (id != platform::TimerId::scheduler || !timer_running_) return;
  send(TODAYM_KILLTIMER, 0);
  timer_running_ = false;
}

bool ItemEventQueue::poll(platform::Event&) { return false; }

void ItemEventQueue::wait(platform::Event&) {
  throw std::logic_error("ItemEventQueue::wait: an item's events arrive as messages to its window");
}

bool ItemEventQueue::wait_up_to(platform::Event&, uint32_t) {
  throw std::logic_error("ItemEventQueue::wait_up_to: an item's events arrive as messages to its window");
}

void ItemEventQueue::sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
