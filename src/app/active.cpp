/*
 * Brings completions back to the loop's thread through a shared list that the mutex guards. notify
 * appends to that list from any thread and posts an actives wake-up, and process_actives empties
 * the list, clearing each object's flag and the counter before running its on_complete. cancel
 * asks the object to complete and then waits for its entry, removing it without running
 * on_complete. Timed objects wait in a second list until reschedule notifies the overdue ones and
 * sets the single scheduler timer for the rest.
 */
#include "app/active.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <string>

#include "app/framework_error.h"

namespace {

// Atomic so that objects constructed on different threads get distinct ids; the count wraps after
// 2^32 objects.
std::atomic<uint32_t> next_active_id{0};

// The decimal text has only digits and '-', so widening each char to char16_t keeps it exact.
std::u16string number_text(int64_t number) {
  std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// Seconds to milliseconds, rounded half up; far-off or invalid times are
// clamped so that the due time stays comparable with the clock.
int32_t delay_milliseconds(double seconds) {
  // Truncation toward zero completes the rounding: 1.2345 s gives 1235.0 and 1235 ms, and -0.0007
  // s gives -0.2 and 0 ms.
  double ms = seconds * 1000 + 0.5;
  // NaN fails every comparison, so this negated test catches it along with very negative values;
  // only NaN maps to 0.
  if (!(ms > -2147483647.0)) return std::isnan(ms) ? 0 : -2147483647;
  if (ms > 2147483647.0) return 2147483647;
  return static_cast<int32_t>(ms);
}

// Starting bound for latest_ring: a timer is set only for objects due within this many
// milliseconds.
constexpr int32_t kNoTimer = 10000000;
// A timed object may run this part of its delay late.
constexpr int32_t kSlackDivisor = 10;

}  // namespace

ActiveObject::ActiveObject() : id_(next_active_id++) {}

// A still-active object may still be listed by the scheduler, which would later use the pointer.
ActiveObject::~ActiveObject() noexcept(false) {
  if (active_) throw FrameworkError(u"Active object " + number_text(id_) + u" is already active", u"CActive::~CActive()");
}

// Only completed is guarded by the mutex; timed is used without the lock, by after and reschedule.
struct ActiveScheduler::Impl {
  explicit Impl(platform::EventQueue& q) : queue(q) {}
  platform::EventQueue& queue;
  std::mutex mutex;
  std::atomic<int32_t> active_counter{0};
  std::list<ActiveObject*> completed;   // in notification order
  std::list<CTimedActive*> timed;  // in order of arrival
};

ActiveScheduler::ActiveScheduler(platform::EventQueue& queue) : impl_(std::make_unique<Impl>(queue)) {}

ActiveScheduler::~ActiveScheduler() noexcept(false) {
  int32_t counter = impl_->active_counter;
  if (counter != 0) {
    throw FrameworkError(u"Some active objects still live while scheduler is terminating active_counter=" +
                             number_text(counter),
                         u"");
  }
  impl_->queue.kill_timer(platform::TimerId::scheduler);
}

void ActiveScheduler::set_active(ActiveObject& object) {
  if (object.active_) {
    throw FrameworkError(u"Object " + number_text(object.id_) + u" is already active", u"CActiveScheduler::set_active()");
  }
  object.active_ = true;
  ++impl_->active_counter;
}

// Each activation is to be notified once: a second entry for the same object reaches
// process_actives after its flag was cleared there, and throws.
void ActiveScheduler::notify(ActiveObject& object) {
  if (!object.active_) {
    throw FrameworkError(u"Active object " + number_text(object.id_) + u" is not active", u"CActiveScheduler::notify()");
  }
  std::lock_guard lock(impl_->mutex);
  impl_->completed.push_back(&object);
  impl_->queue.post(platform::WakeKind::actives);
}

// The lock is held only to pop one entry, so on_complete runs unlocked and may notify or re-arm
// objects; entries added meanwhile are run in this same call.
bool ActiveScheduler::process_actives() {
  for (;;) {
    ActiveObject* object;
    {
      std::lock_guard lock(impl_->mutex);
      if (impl_->completed.empty()) return true;
      object = impl_->completed.front();
      impl_->completed.pop_front();
    }
    if (!object->active_) {
      throw FrameworkError(u"Active object " + number_text(object->id_) + u" is not marked active",
                           u"CActiveScheduler::process_actives()");
    }
    // Cleared before on_complete so that the completion can call set_active or after on the same
    // object again.
    object->active_ = false;
    --impl_->active_counter;
    object->on_complete();
  }
}

void ActiveScheduler::cancel(ActiveObject& object) {
  // Waiting for an inactive object to complete would never end.
  if (!object.active_) return;
  // The object is expected to notify itself in response, maybe from another thread; the loop below
  // waits for that entry.
  object.do_cancel();
  bool took_wake = false;
  for (;;) {
    {
      std::lock_guard lock(impl_->mutex);
      auto it = std::find(impl_->completed.begin(), impl_->completed.end(), &object);
      if (it != impl_->completed.end()) {
        impl_->completed.erase(it);
        object.active_ = false;
        --impl_->active_counter;
        break;
      }
    }
    // When no further wake-up comes, the loop gives up and the object stays active and counted.
    if (!impl_->queue.wait_for(platform::WakeKind::actives)) break;
    took_wake = true;
  }
  // The wake-up taken while waiting may belong to other completed objects.
  if (took_wake) impl_->queue.post(platform::WakeKind::actives);
}

void ActiveScheduler::after(CTimedActive& object, double seconds) {
  if (object.active_) cancel(object);
  const int32_t delay = delay_milliseconds(seconds);
  // Unsigned arithmetic lets the due time wrap with the clock; a negative delay such as -5 puts it
  // 5 ms in the past, and reschedule notifies it at once.
  object.due_time_ = now() + static_cast<uint32_t>(delay);
  // A tenth of the delay: 1000 ms may run up to 100 ms late, and a negative delay has no slack.
  object.slack_ = static_cast<uint32_t>(std::max(delay, 0) / kSlackDivisor);
  set_active(object);
  impl_->timed.push_back(&object);
  reschedule();
}

void ActiveScheduler::reschedule() {
  impl_->queue.kill_timer(platform::TimerId::scheduler);
  uint32_t time = now();
  // Signed difference: an overdue object (clock past its due time) is due.
  auto remaining = [time](const CTimedActive* object) { return static_cast<int32_t>(object->due_time_ - time); };
  int64_t latest_ring = kNoTimer;  // the first object's due time and slack
  for (auto it = impl_->timed.begin(); it != impl_->timed.end();) {
    CTimedActive* object = *it;
    // Zero or negative remaining time means due now or overdue.
    if (remaining(object) < 1) {
      it = impl_->timed.erase(it);
      notify(*object);
    } else {
      // Each object's deadline is its due time plus slack; the earliest of these bounds the
      // wake-up.
      latest_ring = std::min(latest_ring, int64_t{remaining(object)} + object->slack_);
      ++it;
    }
  }
  // Example: A due in 100 ms with slack 10 and B due in 105 with slack 10 give latest_ring 110, so
  // the timer rings at 105 and both run then, A within its slack.
  int32_t ring = 0;  // the last due time before latest_ring
  for (const CTimedActive* object : impl_->timed) {
    if (remaining(object) <= latest_ring) ring = std::max(ring, remaining(object));
  }
  // Any listed object has at least 1 ms left, so ring is 0 only when none is due within kNoTimer.
  if (ring > 0) impl_->queue.set_timer(platform::TimerId::scheduler, static_cast<uint32_t>(ring));
}

uint32_t ActiveScheduler::now() { return impl_->queue.now(); }

int32_t ActiveScheduler::active_count() const { return impl_->active_counter; }
