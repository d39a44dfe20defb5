// ThreadSignal: news that other threads raise and the user-interface thread
// handles, through the active-object scheduler. Raises that come before the
// handler has run fold into one run.
#pragma once
#include <functional>
#include <mutex>

#include "app/active.h"

class ThreadSignal {
 public:
  // On the window host's scheduler.
  explicit ThreadSignal(std::function<void()> handler);
  ThreadSignal(std::function<void()> handler, ActiveScheduler& scheduler);
  // User-interface thread, once no other thread raises any more.
  ~ThreadSignal() noexcept;
  ThreadSignal(const ThreadSignal&) = delete;
  ThreadSignal& operator=(const ThreadSignal&) = delete;

  // Any thread.
  void raise();

 private:
  class Waiting final : public ActiveObject {
   public:
    explicit Waiting(ThreadSignal& owner) : owner_(owner) {}
    void on_complete() override;
    void do_cancel() override { owner_.raise(); }

   private:
    ThreadSignal& owner_;
  };

  std::function<void()> handler_;
  ActiveScheduler& scheduler_;
  std::mutex mutex_;
  bool raised_ = false;  // notified and not handled yet
  Waiting waiting_{*this};
};
