#include "app/thread_signal.h"

#include "app/window_host.h"

ThreadSignal::ThreadSignal(std::function<void()> handler)
    : ThreadSignal(std::move(handler), WindowHost::instance().scheduler()) {}

ThreadSignal::ThreadSignal(std::function<void()> handler, ActiveScheduler& scheduler)
    : handler_(std::move(handler)), scheduler_(scheduler) {
  scheduler_.set_active(waiting_);
}

ThreadSignal::~ThreadSignal() noexcept { scheduler_.cancel(waiting_); }

void ThreadSignal::raise() {
  std::lock_guard lock(mutex_);
  if (raised_) return;
  raised_ = true;
  scheduler_.notify(waiting_);
}

// Armed again before the handler runs, so that a raise during the handler
// brings another run.
void ThreadSignal::Waiting::on_complete() {
  {
    std::lock_guard lock(owner_.mutex_);
    owner_.scheduler_.set_active(*this);
    owner_.raised_ = false;
  }
  owner_.handler_();
}
