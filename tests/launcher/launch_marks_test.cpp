// A tapped program shows that it is starting: its icon keeps the activity
// mark, whose dots light in turn, until its window shows or it ends.
#include <gtest/gtest.h>

#include <thread>

#include "widgets/button/button.h"
#include "screen_fixture.h"

namespace {

class LaunchMarksTest : public ScreenFixture {
 protected:
  // The activity mark of the icon that shows `name`.
  const Node* mark(std::u16string_view name) const {
    const Point at = where(name);
    for (const auto& row : screen_->list().rows()) {
      for (int32_t slot = 0; slot < 6; ++slot) {
        const auto* icon = dynamic_cast<const IconRow*>(row.get()) ? static_cast<const IconRow*>(row.get())->icon(slot) : nullptr;
        const int64_t top = screen_->list().row_top(*row);
        if (icon && icon->shown() && at.x >= icon->position().x && at.x < icon->position().x + icon->size().x &&
            at.y >= top + icon->position().y && at.y < top + icon->position().y + icon->size().y)
          return icon->find_child(u"starting");
      }
    }
    return nullptr;
  }
  bool marked(std::u16string_view name) const {
    const Node* found = mark(name);
    return found && found->shown();
  }
  // Lets the screen's timers run on the real clock for a while.
  bool eventually_on_screen(const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      advance(500);
      frame();
    }
    return done();
  }
};

TEST_F(LaunchMarksTest, MarkedUntilTheWindowShowsAndTheDotsLightInTurn) {
  add_program("slow.desktop", "Slow", "sleep 5");
  add_program("other.desktop", "Other", "sleep 5");
  start();
  EXPECT_FALSE(marked(u"Slow"));
  tap(u"Slow");
  EXPECT_TRUE(marked(u"Slow"));
  EXPECT_FALSE(marked(u"Other"));
  const Node* dots = mark(u"Slow");
  auto lit = [&] {
    for (int i = 0; i < 3; ++i)
      if (dots->child(u"dot" + std::u16string(1, char16_t(u'0' + i))).child(u"red").visible()) return i;
    return -1;
  };
  frames(2, 0.05);
  const int first = lit();
  frames(8, 0.05);
  EXPECT_NE(lit(), first) << "the light moves on";
  // Its window shows: the mark goes at the next look.
  catalogue_.windows().add_app_id(7, "slow");
  EXPECT_TRUE(eventually_on_screen([&] { return !marked(u"Slow"); }));
}

TEST_F(LaunchMarksTest, AProgramThatEndsLosesItsMark) {
  add_program("brief.desktop", "Brief", "true");
  start();
  tap(u"Brief");
  EXPECT_TRUE(screen_->starting(screen_->tasks().applications_list()[0].path));
  EXPECT_TRUE(eventually_on_screen([&] { return !marked(u"Brief"); }));
}

}  // namespace
