/*
 * Checks that ThreadSignal, built with a handler and an ActiveScheduler that wakes through a
 * FakeDisplay, runs its handler on the thread that drains the wake events, however many threads
 * raise it. Raises made before a run count as one run. Drain must be called after raising, because
 * the handler only runs when a wake event is polled and the scheduler processes its actives.
 */
#include "app/thread_signal.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/fake_display.h"

namespace {

// Runs the queued wake-ups as the window host does.
void drain(FakeDisplay& display, ActiveScheduler& scheduler) {
  platform::Event event;
  while (display.poll(event)) {
    if (event.type == platform::EventType::wake) scheduler.process_actives();
  }
}

TEST(ThreadSignalTest, RaisesFromOtherThreadsFoldIntoRunsOnTheHandlingThread) {
  FakeDisplay display;
  ActiveScheduler scheduler(display);
  std::vector<std::thread::id> runs;
  {
    ThreadSignal signal([&] { runs.push_back(std::this_thread::get_id()); }, scheduler);
    std::vector<std::thread> raisers;
    for (int i = 0; i < 4; ++i) {
      raisers.emplace_back([&] {
        for (int j = 0; j < 100; ++j) signal.raise();
      });
    }
    for (std::thread& raiser : raisers) raiser.join();
    drain(display, scheduler);
    ASSERT_EQ(runs.size(), 1u) << "four hundred raises before the handler ran are one run";
    EXPECT_EQ(runs[0], std::this_thread::get_id());
    signal.raise();
    drain(display, scheduler);
    EXPECT_EQ(runs.size(), 2u) << "armed again after each run";
    signal.raise();  // pending when the signal goes: cancelled, not run
  }
  // Once the signal has gone out of scope, the scheduler holds no actives. The later drain shows
  // that the raise still pending from the line above produced no third run.
  EXPECT_EQ(scheduler.active_count(), 0);
  drain(display, scheduler);
  EXPECT_EQ(runs.size(), 2u);
}

}  // namespace
