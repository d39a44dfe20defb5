// A one-shot timer on the active-object scheduler: start(seconds) and the
// listener's on_timer runs on the user-interface thread when it runs out.
#pragma once
#include <cstdint>

#include "app/active.h"

class Timer;

class TimerListener {
 public:
  virtual ~TimerListener() = default;
  virtual void on_timer(Timer* timer, int32_t reason) = 0;  // reason is 0
};

class Timer {
 public:
  // On the window host's scheduler.
  explicit Timer(TimerListener* listener);
  Timer(TimerListener* listener, ActiveScheduler& scheduler);
  ~Timer() noexcept;  // cancels, so the timed object never throws
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // (Re)starts: a running timer gets the new due time, the old one never fires.
  void start(double seconds);
  void cancel();
  bool is_running() const { return timed_.is_active(); }

 private:
  class Timed : public CTimedActive {
   public:
    explicit Timed(Timer& owner) : owner_(owner) {}
    void on_complete() override;
    void do_cancel() override;

   private:
    Timer& owner_;
  };

  ActiveScheduler& scheduler_;
  Timed timed_;
  TimerListener* listener_;
};
