/*
 * Checks DragTracker, which turns pointer presses, moves and releases into a drag state, a hold
 * time, the last movement delta, a bounded event history and a fling velocity. A press starts
 * tracking. Moves under 10 pixels on both axes leave it a tap while update() adds to the hold
 * time, and the first move of 10 pixels on either axis starts a drag. Velocity comes from the
 * recent history as moves and the release arrive.
 */
#include "input/drag_tracker.h"

#include <gtest/gtest.h>

namespace {

// Events are built as {x, y, time, 1 on a press, 1 on a cancel}; a release reuses move(), passed
// to on_pointer_button with the press field 0.
PointerEvent press(int32_t x, int32_t y, uint32_t time = 0) { return {x, y, time, 1, 0}; }
PointerEvent move(int32_t x, int32_t y, uint32_t time = 0) { return {x, y, time, 0, 0}; }
PointerEvent cancel() { return {kNoReleasePoint, kNoReleasePoint, 0, 0, 1}; }

TEST(DragTracker, ATapNeverLeavesTheDeadZone) {
  DragTracker drag;
  drag.on_pointer_button(press(100, 100));
  for (auto [x, y] : {std::pair{109, 91}, {91, 109}, {100, 100}}) {
    drag.on_pointer_move(move(x, y));
    drag.update(0.25);
  }
  EXPECT_FALSE(drag.dragging());
  // Three updates of 0.25 s while held and not dragging give 0.75 s. The moves inside the zone add
  // nothing to the history, which holds only the press.
  EXPECT_DOUBLE_EQ(drag.hold_time(), 0.75);
  EXPECT_EQ(drag.last_delta(), Point());
  EXPECT_EQ(drag.history().size(), 1u);
  drag.on_pointer_button(move(105, 105));  // released inside the zone
  EXPECT_FALSE(drag.pressed());
  drag.update(0.25);
  EXPECT_DOUBLE_EQ(drag.hold_time(), 0.75);  // held no longer
}

TEST(DragTracker, TenPixelsOnEitherAxisStartADrag) {
  for (Point to : {Point(110, 100), Point(100, 90), Point(95, 112)}) {
    DragTracker drag;
    drag.on_pointer_button(press(100, 100));
    drag.on_pointer_move(move(to.x, to.y));
    EXPECT_TRUE(drag.dragging()) << to.x << "," << to.y;
    // Starting a drag sets hold_time to -1, and update() leaves it there.
    EXPECT_EQ(drag.hold_time(), -1.0);
    EXPECT_EQ(drag.last_delta(), to - Point(100, 100));
    drag.update(0.5);
    EXPECT_EQ(drag.hold_time(), -1.0);
    // Once dragging, small moves count too.
    drag.on_pointer_move(move(to.x + 1, to.y - 2));
    EXPECT_EQ(drag.last_delta(), Point(1, -2));
  }
}

TEST(DragTracker, VelocityComesFromTheRecentHistory) {
  struct Case {
    const char* what;
    uint32_t press_time;               // of the press at (0, 0)
    std::vector<PointerEvent> events;
    double vx, vy;
  } cases[] = {
      {"span under 50 ms", 0, {move(0, 20, 20), move(0, 40, 49)}, 0, 0},
      {"down 100 in 100 ms", 0, {move(0, 20, 20), move(0, 100, 100)}, 0, -1000},
      {"truncated toward zero", 0, {move(17, -17, 60)}, -283, 283},
      // The press is more than 250 ms older than the last event: dropped.
      {"old events dropped", 0, {move(0, 50, 200), move(0, 100, 300)}, 0, -500},
      {"clock wraps", 0xFFFFFFF0u, {move(-40, 0, 0x40)}, 500, 0},
  };
  for (const Case& c : cases) {
    DragTracker drag;
    drag.on_pointer_button(press(0, 0, c.press_time));
    for (const PointerEvent& e : c.events) drag.on_pointer_move(e);
    EXPECT_EQ(drag.velocity_x(), c.vx) << c.what;
    EXPECT_EQ(drag.velocity_y(), c.vy) << c.what;
  }
}

TEST(DragTracker, HistoryKeepsTheNewest25) {
  DragTracker drag;
  drag.on_pointer_button(press(0, 0));
  for (int32_t i = 1; i <= 30; ++i) drag.on_pointer_move(move(0, 10 * i, uint32_t(i)));
  // The press and 30 moves make 31 events. The newest 25 start at move 6 (y 60), while the press
  // is still kept apart.
  EXPECT_EQ(drag.history().size(), DragTracker::history_limit);
  EXPECT_EQ(drag.history().front().y, 60);
  EXPECT_EQ(drag.press_event().y, 0);
}

TEST(DragTracker, ReleasesEndTheDragAndOnlyRealOnesCount) {
  DragTracker drag;
  drag.on_pointer_button(press(0, 0, 0));
  drag.on_pointer_move(move(0, 50, 50));
  drag.on_pointer_button(move(0, 100, 100));  // the release point is the last move
  EXPECT_FALSE(drag.pressed());
  // The release at (0, 100) joins the history, so 100 pixels in 100 ms gives -1000, and the delta
  // is its 50-pixel step from the last move.
  EXPECT_EQ(drag.velocity_y(), -1000);
  EXPECT_EQ(drag.last_delta(), Point(0, 50));
  drag.on_pointer_move(move(0, 500, 150));  // not pressed: ignored
  EXPECT_EQ(drag.last_delta(), Point(0, 50));

  // A cancelled release has no real point: it must not fling anything.
  drag.on_pointer_button(press(0, 0, 1000));
  drag.on_pointer_move(move(0, 30, 1060));
  drag.on_pointer_button(cancel());
  EXPECT_FALSE(drag.pressed());
  // The cancel adds no point: velocity stays at 30 pixels over 60 ms, -500, and the delta stays
  // the move's 30.
  EXPECT_EQ(drag.velocity_y(), -500);
  EXPECT_EQ(drag.last_delta(), Point(0, 30));
}

}  // namespace
