/*
 * Tests the active scheduler and its timers against a fake display. All timers share one platform
 * scheduler timer, and completions are run from wake events by process_actives. The tests cover
 * which timers run together in one pass, restarting, overdue and sub-millisecond delays, and
 * cancellation. They also check completion from another thread, and the errors, with their message
 * and place, thrown on misuse and on destruction while active.
 */
#include "app/active.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/framework_error.h"
#include "app/timer.h"
#include "support/fake_display.h"

namespace {

using platform::EventType;

// Runs the queued events the way the window host does, until the queue is empty.
void drain(FakeDisplay& display, ActiveScheduler& scheduler) {
  platform::Event event;
  while (display.poll(event)) {
    // Mirrors the window host: the scheduler timer makes the scheduler reschedule, an actives wake
    // runs the completed objects, and other events are dropped.
    if (event.type == EventType::timer && event.timer == platform::TimerId::scheduler) scheduler.reschedule();
    if (event.type == EventType::wake && event.wake == platform::WakeKind::actives) scheduler.process_actives();
  }
}

struct Recorder : TimerListener {
  // pass is advanced by run_queue, so equal values show that two timers ran in the same
  // process_actives pass.
  std::vector<std::pair<Timer*, int>> runs;  // timer, index of the process_actives pass
  int pass = 0;
  void on_timer(Timer* timer, int32_t reason) override {
    EXPECT_EQ(reason, 0);
    runs.emplace_back(timer, pass);
  }
};

class Probe : public ActiveObject {
 public:
  std::vector<std::thread::id> completions;
  std::function<void()> on_cancel;
  // Records the thread of each completion, so a test can check it ran on the thread that called
  // process_actives.
  void on_complete() override { completions.push_back(std::this_thread::get_id()); }
  void do_cancel() override {
    if (on_cancel) on_cancel();
  }
};

class ActiveTest : public ::testing::Test {
 protected:
  FakeDisplay display;
  // Held by pointer: the scheduler's destructor may throw.
  std::unique_ptr<ActiveScheduler> owned = std::make_unique<ActiveScheduler>(display);
  ActiveScheduler& scheduler = *owned;
  Recorder recorder;

  // Counts the process_actives passes so the recorder can tell them apart.
  void run_queue() {
    platform::Event event;
    while (display.poll(event)) {
      // Unlike drain, any timer event reschedules, and each wake counts as a new pass before it is
      // processed.
      if (event.type == EventType::timer) scheduler.reschedule();
      if (event.type == EventType::wake) {
        ++recorder.pass;
        scheduler.process_actives();
      }
    }
  }
};

TEST_F(ActiveTest, TimersDueTogetherOrWithinTheFirstOnesSlackRunInListOrderInOnePass) {
  struct Case {
    double first, second, later;  // seconds
    uint32_t ring;                // when the first two run
  };
  // 50.4 ms rounds to 50 ms; 1.05 s lies within the tenth of 1 s that the first may run late.
  for (const Case c : {Case{0.05, 0.0504, 0.2, 50}, Case{1.0, 1.05, 1.2, 1050}}) {
    recorder.runs.clear();
    // The timers are constructed in a different order from the one they are started in; the checks
    // expect first to run before second.
    Timer second(&recorder, scheduler);
    Timer first(&recorder, scheduler);
    Timer later(&recorder, scheduler);
    first.start(c.first);
    second.start(c.second);
    later.start(c.later);
    // Example: in the second case the platform timer waits 1050 ms, so 1.05 s is due as well. Then
    // later waits 1200 - 1050 = 150 ms; in the first case it is 200 - 50.
    EXPECT_EQ(display.timer_interval(platform::TimerId::scheduler), c.ring);
    display.advance(c.ring);
    run_queue();
    ASSERT_EQ(recorder.runs.size(), 2u);
    EXPECT_EQ(recorder.runs[0].first, &first);
    EXPECT_EQ(recorder.runs[1].first, &second);
    EXPECT_EQ(recorder.runs[0].second, recorder.runs[1].second);
    // The one platform timer now waits for the remaining object only, and rings on time.
    EXPECT_EQ(display.timer_interval(platform::TimerId::scheduler), 150u);
    display.advance(150);
    run_queue();
    ASSERT_EQ(recorder.runs.size(), 3u);
    EXPECT_EQ(recorder.runs[2].first, &later);
    EXPECT_FALSE(display.timer_interval(platform::TimerId::scheduler));
    EXPECT_EQ(scheduler.active_count(), 0);
  }
}

TEST_F(ActiveTest, RestartReplacesTheDueTime) {
  Timer timer(&recorder, scheduler);
  timer.start(1.0);
  display.advance(500);
  run_queue();
  // Example: at 500 ms the timer is restarted for 1 s; at 1100 it has not run, and at 1500 it runs
  // once and stops.
  timer.start(1.0);  // now due at 1500
  display.advance(600);
  run_queue();
  EXPECT_TRUE(recorder.runs.empty());
  EXPECT_TRUE(timer.is_running());
  display.advance(400);
  run_queue();
  EXPECT_EQ(recorder.runs.size(), 1u);
  EXPECT_FALSE(timer.is_running());
}

TEST_F(ActiveTest, SubMillisecondDelayIsDueAtOnceAndRunsAtTheNextWakeUp) {
  Timer timer(&recorder, scheduler);
  timer.start(0.0004);
  EXPECT_TRUE(recorder.runs.empty());
  // No platform timer is set; the single queued event is the wake that runs the timer.
  EXPECT_FALSE(display.timer_interval(platform::TimerId::scheduler));
  EXPECT_EQ(display.queued(), 1u);
  run_queue();
  EXPECT_EQ(recorder.runs.size(), 1u);
}

TEST_F(ActiveTest, OverdueTimerFiresEvenWhenTheClockPassedItsDueTime) {
  Timer timer(&recorder, scheduler);
  timer.start(0.01);
  // Losing the tick and calling reschedule by hand after 5 s checks that a timer already past its
  // due time still runs.
  display.kill_timer(platform::TimerId::scheduler);  // a late tick
  display.advance(5000);
  scheduler.reschedule();
  run_queue();
  EXPECT_EQ(recorder.runs.size(), 1u);
}

TEST_F(ActiveTest, CancelledTimerNeverReachesItsListener) {
  Timer running(&recorder, scheduler);
  Timer completed(&recorder, scheduler);
  running.start(1.0);
  completed.start(0);  // already in the completed list
  running.cancel();
  completed.cancel();
  display.advance(2000);
  run_queue();
  EXPECT_TRUE(recorder.runs.empty());
  EXPECT_EQ(scheduler.active_count(), 0);
  // A second cancel of an object that is no longer active must not throw.
  completed.cancel();  // not active: nothing to do
}

TEST_F(ActiveTest, TimerDestructionCancels) {
  {
    Timer timer(&recorder, scheduler);
    timer.start(0.5);
  }
  EXPECT_EQ(scheduler.active_count(), 0);
  display.advance(1000);
  run_queue();
  EXPECT_TRUE(recorder.runs.empty());
}

TEST_F(ActiveTest, NotifyFromAnotherThreadRunsOnTheInterfaceThread) {
  Probe probe;
  scheduler.set_active(probe);
  // The worker only posts a wake; the completion must wait for process_actives on this thread.
  std::thread worker([&] { scheduler.notify(probe); });
  platform::Event event;
  display.wait(event);  // blocks until the worker's wake-up arrives
  worker.join();
  ASSERT_EQ(event.type, EventType::wake);
  EXPECT_TRUE(probe.completions.empty());
  scheduler.process_actives();
  ASSERT_EQ(probe.completions.size(), 1u);
  EXPECT_EQ(probe.completions[0], std::this_thread::get_id());
  EXPECT_FALSE(probe.is_active());
}

TEST_F(ActiveTest, CancelWaitsForTheCompletionAndKeepsOtherCompletedObjects) {
  Probe other;
  Probe slow;
  std::thread worker;
  // Cancelling slow starts a worker that notifies it 20 ms later, so cancel must block until then.
  // worker is joined only after cancel returns.
  slow.on_cancel = [&] {
    worker = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      scheduler.notify(slow);
    });
  };
  scheduler.set_active(other);
  scheduler.set_active(slow);
  scheduler.notify(other);
  scheduler.cancel(slow);  // takes both wake-ups while waiting, posts one back
  worker.join();
  EXPECT_FALSE(slow.is_active());
  // Only other's wake-up is left in the queue, so draining completes other and never slow.
  EXPECT_EQ(display.queued(), 1u);
  drain(display, scheduler);
  EXPECT_EQ(other.completions.size(), 1u);
  EXPECT_TRUE(slow.completions.empty());
}

void expect_error(const std::function<void()>& misuse, const std::u16string& message, const std::u16string& place) {
  // Exceptions of any other type are not caught here and propagate to the test.
  try {
    misuse();
    ADD_FAILURE() << "no exception";
  } catch (const FrameworkError& error) {
    EXPECT_EQ(error.message(), message);
    EXPECT_EQ(error.place(), place);
  }
}

std::u16string id_text(const ActiveObject& object) {
  // The id is written in ASCII digits, so widening each char gives the UTF-16 text the messages
  // contain.
  std::string digits = std::to_string(object.id());
  return std::u16string(digits.begin(), digits.end());
}

TEST_F(ActiveTest, MisuseThrowsWithMessageAndPlace) {
  Probe probe;
  std::u16string id = id_text(probe);
  expect_error([&] { scheduler.notify(probe); }, u"Active object " + id + u" is not active", u"CActiveScheduler::notify()");
  scheduler.set_active(probe);
  expect_error([&] { scheduler.set_active(probe); }, u"Object " + id + u" is already active",
               u"CActiveScheduler::set_active()");
  scheduler.notify(probe);
  // The same object in the completed list twice: the first entry runs its completion, the second
  // throws.
  scheduler.notify(probe);  // twice in the completed list
  expect_error([&] { scheduler.process_actives(); }, u"Active object " + id + u" is not marked active",
               u"CActiveScheduler::process_actives()");
  EXPECT_EQ(probe.completions.size(), 1u);
  EXPECT_EQ(scheduler.active_count(), 0);
}

TEST(ActiveDestruction, DestroyingActiveObjectsOrTheSchedulerWithThemThrows) {
  FakeDisplay display;
  // Raw pointers, because the deletes happen inside expect_error and the destructors are expected
  // to throw.
  auto* scheduler = new ActiveScheduler(display);
  auto* probe = new Probe;
  std::u16string id = id_text(*probe);
  scheduler->set_active(*probe);
  expect_error([&] { delete probe; }, u"Active object " + id + u" is already active", u"CActive::~CActive()");
  expect_error([&] { delete scheduler; },
               u"Some active objects still live while scheduler is terminating active_counter=1", u"");
}

TEST(ActiveIds, IdsFollowConstructionOrder) {
  Probe a;
  Probe b;
  EXPECT_EQ(b.id(), a.id() + 1);
}

}  // namespace
