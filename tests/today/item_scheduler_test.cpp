// The active-object scheduler of an item library runs on the host's thread:
// its timer and its wake-ups travel to the host through the parent window
// and come back as messages to the item's window.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/framework_error.h"
#include "app/timer.h"
#include "item_library.h"
#include "support/fake_display.h"
#include "today/window_host_base.h"
#include "today_host.h"

namespace {

// An item made in the test's process whose window hands its timer ticks and
// wake-ups to its scheduler, as the Today plug-in's window does.
class SchedulerItem {
 public:
  explicit SchedulerItem(TodayHost& host) : base_(nullptr, u"Test", host.parent()) {
    auto item = std::make_unique<HostItem>();
    item->record = make_item_record(u"Test", 0);
    item->record.hwndCustom = &window_;
    host.add(std::move(item));
    base_.queue().set_window(&window_);
  }
  ActiveScheduler& scheduler() { return base_.scheduler(); }

 private:
  static intptr_t proc(TodayWindow* window, uint32_t message, uintptr_t, intptr_t) {
    auto* self = static_cast<SchedulerItem*>(window->owner);
    if (message == TODAY_TIMER) self->base_.scheduler().reschedule();
    if (message == TODAY_WAKE) self->base_.scheduler().process_actives();
    return 0;
  }

  WindowHostBase base_;
  TodayWindow window_{sizeof(TodayWindow), TODAY_ITEM_VERSION, proc, this};
};

struct Runs : TimerListener {
  int count = 0;
  void on_timer(Timer*, int32_t) override { ++count; }
};

void handle_queued(FakeDisplay& display, TodayHost& host) {
  platform::Event event;
  while (display.poll(event)) host.handle(event);
}

TEST(ItemSchedulerTest, ATimerOfTheItemRunsOutThroughTheHost) {
  FakeDisplay display;
  auto host = std::make_unique<TodayHost>(display, 96);
  SchedulerItem item(*host);
  EXPECT_THROW(WindowHostBase(nullptr, u"Second", host->parent()), FrameworkError);
  Runs runs;
  Timer timer(&runs, item.scheduler());

  // The scheduler keeps time on the real clock (a millisecond may pass
  // before it asks for its timer), the host on the display's.
  timer.start(0.02);
  const std::optional<uint32_t> interval = display.timer_interval(platform::TimerId::scheduler);
  ASSERT_TRUE(interval);
  EXPECT_GE(*interval, 15u);
  EXPECT_LE(*interval, 20u);
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  display.advance(*interval);
  handle_queued(display, *host);
  EXPECT_EQ(runs.count, 1);
  EXPECT_FALSE(display.timer_interval(platform::TimerId::scheduler));

  // A cancelled timer completes at once and never reaches its listener.
  timer.start(10);
  EXPECT_GE(display.timer_interval(platform::TimerId::scheduler).value_or(0), 9900u);
  timer.cancel();
  handle_queued(display, *host);
  EXPECT_EQ(runs.count, 1);
  EXPECT_FALSE(display.timer_interval(platform::TimerId::scheduler));
  EXPECT_EQ(item.scheduler().active_count(), 0);
  host.reset();
}

}  // namespace
