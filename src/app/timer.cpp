#include "app/timer.h"

#include "app/window_host.h"

Timer::Timer(TimerListener* listener) : Timer(listener, WindowHost::instance().scheduler()) {}

Timer::Timer(TimerListener* listener, ActiveScheduler& scheduler)
    : scheduler_(scheduler), timed_(*this), listener_(listener) {}

Timer::~Timer() noexcept { cancel(); }

void Timer::start(double seconds) { scheduler_.after(timed_, seconds); }

void Timer::cancel() { scheduler_.cancel(timed_); }

void Timer::Timed::on_complete() {
  if (owner_.listener_) owner_.listener_->on_timer(&owner_, 0);
}

// Due now: the reschedule notifies the object at once, which lets cancel find it.
void Timer::Timed::do_cancel() {
  due_time_ = owner_.scheduler_.now();
  owner_.scheduler_.reschedule();
}
