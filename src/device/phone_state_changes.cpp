/*
 * Keeps one observer behind a mutex, so replacing it waits for any running call and no call sees a
 * half-set observer.
 */
#include "device/phone_state_changes.h"

#include <mutex>

namespace {

std::mutex observer_mutex;
std::function<void()> current_observer;

}  // namespace

void set_phone_state_observer(std::function<void()> observer) {
  std::lock_guard lock(observer_mutex);
  current_observer = std::move(observer);
}

void announce_phone_state_change() {
  std::lock_guard lock(observer_mutex);
  if (current_observer) current_observer();
}
