/*
 * A watcher thread waits up to the bound for the destructor to set done_. When it is still unset,
 * the watcher names the step and ends the whole process with _Exit, which runs no destructors.
 */
#include "support/hang_guard.h"

#include <cstdio>
#include <cstdlib>

HangGuard::HangGuard(std::string step, std::chrono::milliseconds bound)
    : watch_([this, step = std::move(step), bound] {
        std::unique_lock lock(mutex_);
        if (finished_.wait_for(lock, bound, [this] { return done_; })) return;
        std::fprintf(stderr, "FAILED: \"%s\" did not finish within %lld ms\n", step.c_str(),
                     static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
      }) {}

HangGuard::~HangGuard() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_one();
  watch_.join();
}
