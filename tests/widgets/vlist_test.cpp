// The virtual list driven like a finger drives it: synthetic pointer events
// through its form and fixed frame steps.
#include "widgets/vlist/vlist.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "gfx/render_surface.h"
#include "platform/registry_store.h"
#include "widgets/button/button.h"
#include "widgets/color/color_rect.h"
#include "support/memory_registry_store.h"

namespace {

// Adds a plain child node under parent and names it; the list finds the state children by these
// names.
Node* named(Node* parent, std::u16string name) {
  Node* node = new Node(parent);
  node->set_name(std::move(name));
  return node;
}

// A row of a fixed height with the three state children; with `button` it
// holds a button over its left half.
class TestRow : public VListRow {
 public:
  // Fills the row with one colour, adds the three state children and optionally a button 100 wide
  // anchored to the row's left side.
  TestRow(int32_t height, bool button, Color color) {
    set_design_size(Point(0, height));
    auto* fill = new ColorRect(this);
    fill->set_color(color);
    normal = named(this, u"#vlist_normal");
    pressed = named(this, u"#vlist_pressed");
    selected = named(this, u"#vlist_selected");
    if (button) {
      this->button = new Button(this);
      this->button->set_anchor(Axis::x, anchor::min_side);
      this->button->set_design_size(Point(100, 0));
    }
  }
  // Logs each bind with its index and flag. true marks a freshly created row; false comes from
  // refresh.
  void bind(VList&, bool created) override { binds.push_back({index(), created}); }
  const std::type_info& quiet_class() const override { return typeid(TestRow); }

  // Which state child is shown: "normal", "pressed", "selected" or "".
  std::string state() const {
    // Pressed is checked before selected, so a pressed selected row reads "pressed".
    if (pressed->visible()) return "pressed";
    if (selected->visible()) return "selected";
    return normal->visible() ? "normal" : "";
  }

  Node* normal;
  Node* pressed;
  Node* selected;
  Button* button = nullptr;
  std::vector<std::pair<int32_t, bool>> binds;
};

// Counts clicks that reach a row's button rather than the row.
struct Clicks : ButtonListener {
  void on_click(Button&, const ClickInfo&) override { ++count; }
  int count = 0;
};

class TestSource : public VListSource {
 public:
  // Every call is counted, including those at or past available. Those return null, which the
  // tests show shrinks the list's count to that index.
  std::unique_ptr<VListRow> create_item(VList&, int32_t index) override {
    ++created;
    if (index >= available) return nullptr;
    auto row = std::make_unique<TestRow>(height, buttons, Color(0, 0, 255));
    if (row->button) row->button->set_listener(&button_clicks);
    return row;
  }
  void item_clicked(VList&, int32_t index) override { clicks.push_back(index); }

  int32_t height = 50;
  bool buttons = false;
  // Large enough that no test reaches it unless it lowers it.
  int32_t available = 1 << 30;  // items the source still has
  int created = 0;
  std::vector<int32_t> clicks;
  Clicks button_clicks;
};

class VListTest : public ::testing::Test {
 protected:
  // Replaces the global registry store with an in-memory one for the test and restores the
  // previous store in the destructor.
  VListTest() : previous_(platform::replace_registry_store(std::make_shared<MemoryRegistryStore>())) {}
  ~VListTest() override { platform::replace_registry_store(previous_); }

  // A list filling a form of `size` with `count` rows of the source.
  VList& make(int32_t count, Point size = Point(480, 800), int32_t border_min = 0, int32_t border_max = 0) {
    // Borders, source and count are set before the form gets its size; materialise then creates
    // the rows. With 800 high and rows of 50 that makes 16.
    list_ = new VList(&form_);
    list_->set_scroll_borders(border_min, border_max);
    list_->set_source(&source_);
    list_->reset(count);
    form_.set_visible(true);
    form_.set_x(0, size.x);
    form_.set_y(0, size.y);
    list_->materialise();
    return *list_;
  }

  // The 1e-9 margin stops float accumulation from adding a step: 0.1 with dt 0.02 runs five steps,
  // not six.
  void frames(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += dt) form_.life_cycle(dt);
  }

  void press(int32_t x, int32_t y) { form_.on_pointer_button(event(x, y, 1)); }
  // move and release advance time_ before sending while press does not, so after_ms sets the
  // intervals the list measures velocity from.
  void move(int32_t x, int32_t y, uint32_t after_ms = 10) {
    time_ += after_ms;
    form_.on_pointer_move(event(x, y, 0));
  }
  void release(int32_t x, int32_t y, uint32_t after_ms = 10) {
    time_ += after_ms;
    form_.on_pointer_button(event(x, y, 0));
  }

  PointerEvent event(int32_t x, int32_t y, uint8_t pressed) const {
    PointerEvent e;
    e.x = x;
    e.y = y;
    e.time = time_;
    e.pressed = pressed;
    return e;
  }

  // Every row comes from TestSource, so the cast to TestRow holds.
  TestRow& row(int32_t index) {
    VListRow* found = list_->row(index);
    EXPECT_NE(found, nullptr) << "row " << index << " is not materialised";
    return static_cast<TestRow&>(*found);
  }

  // y of the materialised row's top in the list.
  int64_t top_of(int32_t index) const {
    double top = list_->offset();
    for (const auto& row : list_->rows()) {
      if (row->index() == index) return static_cast<int64_t>(top);
      top += static_cast<int32_t>(row->animated_height());
    }
    ADD_FAILURE() << "row " << index << " is not materialised";
    return 0;
  }

  // A row being removed keeps index -1 while it shrinks away.
  VListRow* removed_row() const {
    for (const auto& row : list_->rows()) {
      if (row->index() == -1) return row.get();
    }
    return nullptr;
  }

  std::vector<int32_t> indices() const {
    std::vector<int32_t> out;
    for (const auto& row : list_->rows()) out.push_back(row->index());
    return out;
  }

  TestSource source_;
  Form form_;
  VList* list_ = nullptr;
  // A non-zero start time, advanced by move and release.
  uint32_t time_ = 1000;

 private:
  std::shared_ptr<platform::RegistryStore> previous_;
};

TEST_F(VListTest, MaterialisesOnlyTheRowsOnScreen) {
  VList& list = make(2000);
  EXPECT_EQ(list.first(), -1);
  // 800 / 50 gives rows 0 to 15, so next is 16; first is -1 while row 0 is the top row.
  EXPECT_EQ(list.next(), 16);
  EXPECT_EQ(source_.created, 16);
  EXPECT_EQ(list.rows_height(), 800);
  EXPECT_EQ(row(3).binds, (std::vector<std::pair<int32_t, bool>>{{3, true}}));
  EXPECT_EQ(row(3).size(), Point(480, 50));

  // Scrolled by 75 pixels: row 0 leaves, rows 16 and 17 come in.
  press(100, 400);
  // The first 10-pixel move starts the drag, and the offset follows the whole 75 pixels, including
  // those 10.
  move(100, 390);
  move(100, 325);
  EXPECT_EQ(list.offset(), -75);
  // Row 0 is now fully above the top, so it is dropped and the offset gains its 50: -75 + 50 =
  // -25. Rows 1 to 17 remain, first 0 and next 18.
  list.materialise();
  EXPECT_EQ(list.first(), 0);
  EXPECT_EQ(list.offset(), -25);
  EXPECT_EQ(list.next(), 18);
  EXPECT_EQ(list.rows().size(), 17u);
}

TEST_F(VListTest, ShortMovesKeepThePressAndClick) {
  struct Case {
    int32_t dx, dy;
  };
  // Each case stays under 10 pixels on both axes, so row 2 (y 100 to 150) stays pressed, the list
  // does not scroll, and the release clicks it.
  for (const Case c : {Case{9, 9}, Case{-9, 0}, Case{0, -9}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    source_.clicks.clear();
    make(100);
    press(200, 125);
    EXPECT_EQ(list_->pressed_row(), &row(2));
    EXPECT_EQ(row(2).state(), "pressed");
    move(200 + c.dx, 125 + c.dy);
    frames(0.1);
    EXPECT_EQ(list_->offset(), 0);
    EXPECT_EQ(row(2).state(), "pressed");
    release(200 + c.dx, 125 + c.dy);
    EXPECT_EQ(source_.clicks, std::vector<int32_t>{2});
    EXPECT_EQ(list_->pressed_row(), nullptr);
    EXPECT_EQ(row(2).state(), "normal");
    // Deleting the list lets the next case start from a fresh one.
    delete list_;
  }
}

TEST_F(VListTest, TenPixelMoveCancelsThePress) {
  struct Case {
    int32_t dx, dy;
    double offset;
  };
  // 10 pixels on either axis cancels the press, and the list scrolls by the vertical part alone:
  // (-12, 3) gives offset 3.
  for (const Case c : {Case{10, 0, 0}, Case{0, 10, 10}, Case{0, -10, -10}, Case{-12, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    source_.clicks.clear();
    make(100);
    press(200, 125);
    move(200 + c.dx, 125 + c.dy);
    EXPECT_EQ(list_->pressed_row(), nullptr);
    EXPECT_EQ(row(2).state(), "normal");
    EXPECT_EQ(list_->offset(), c.offset);
    release(200 + c.dx, 125 + c.dy);
    EXPECT_TRUE(source_.clicks.empty());
    delete list_;
  }
}

TEST_F(VListTest, FlickStartsWithTheFingersVelocityCappedAt2000) {
  VList& list = make(200);
  // 10 pixels up every 20 ms: 500 pixels per second.
  press(100, 600);
  for (int32_t y = 590; y >= 500; y -= 10) move(100, y, 20);
  release(100, 500, 10);
  // The list's velocity is the negated velocity_y of its drag tracker. A finger at 500 pixels per
  // second yields between -400 and -500.
  EXPECT_EQ(list.velocity(), -list.drag().velocity_y());
  EXPECT_LT(list.velocity(), -400);
  EXPECT_GT(list.velocity(), -500);

  // 60 pixels every 10 ms: 6000 pixels per second, both ways.
  list.scroll_to(100);
  press(100, 700);
  for (int32_t y = 640; y >= 100; y -= 60) move(100, y, 10);
  release(100, 100, 10);
  // 6000 pixels per second is capped to a magnitude of 2000 in either direction.
  EXPECT_EQ(list.velocity(), -2000);

  list.scroll_to(100);
  press(100, 100);
  for (int32_t y = 160; y <= 700; y += 60) move(100, y, 10);
  release(100, 700, 10);
  EXPECT_EQ(list.velocity(), 2000);
}

TEST_F(VListTest, GlideSlowsWithFrictionFiveTimesHarderUnderTheFinger) {
  VList& list = make(500);
  list.scroll_to(200);
  press(100, 700);
  for (int32_t y = 640; y >= 100; y -= 60) move(100, y, 10);
  release(100, 100, 10);
  ASSERT_EQ(list.velocity(), -2000);

  frames(0.02);
  // Each frame moves the velocity toward zero by (2 * |v| + 9) * dt: -2000 + 4009 * 0.02 =
  // -1919.82.
  const double free_glide = -2000 + (2 * 2000 + 9) * 0.02;
  EXPECT_DOUBLE_EQ(list.velocity(), free_glide);

  // A press on the gliding list presses no row and brakes five times harder.
  press(100, 400);
  EXPECT_EQ(list.pressed_row(), nullptr);
  frames(0.02);
  // With a finger down the braking term is five times larger: -1919.82 + 5 * (3839.64 + 9) * 0.02
  // = -1534.956.
  EXPECT_DOUBLE_EQ(list.velocity(), free_glide + 5 * (2 * -free_glide + 9) * 0.02);
  frames(1);
  EXPECT_EQ(list.velocity(), 0);
  release(100, 400);
  EXPECT_TRUE(source_.clicks.empty());
}

TEST_F(VListTest, AsksForFramesUntilItComesToRest) {
  VList& list = make(500);
  // Frames until the list asks for none; how many it took.
  auto frames_until_rest = [&] {
    int count = 0;
    // Capped at 1000 frames so a list that never rests fails the checks instead of looping
    // forever.
    for (; list.quiet_time() == kChangesEveryFrame && count < 1000; ++count) form_.life_cycle(0.02);
    return count;
  };
  frames_until_rest();
  EXPECT_EQ(list.quiet_time(), kNoChangeDue);

  press(100, 700);
  EXPECT_EQ(list.quiet_time(), kChangesEveryFrame) << "held";
  for (int32_t y = 640; y >= 100; y -= 60) move(100, y, 10);
  release(100, 100, 10);
  const double flicked = list.velocity();
  EXPECT_GT(frames_until_rest(), 20) << "it glides a while";
  EXPECT_NE(flicked, 0);
  EXPECT_EQ(list.velocity(), 0);
  const double offset = list.offset();
  form_.life_cycle(0.02);
  EXPECT_EQ(list.offset(), offset) << "and does not move once it asks for no frames";

  // A shrinking removed row keeps the list asking for frames until it is gone.
  list.removed(list.first() + 2);
  EXPECT_GT(frames_until_rest(), 5) << "while the row shrinks away";
  EXPECT_EQ(removed_row(), nullptr);
  list.scroll_to(0);
  frames_until_rest();
  EXPECT_EQ(list.first(), -1);
  EXPECT_EQ(list.quiet_time(), kNoChangeDue);
}

TEST_F(VListTest, OverscrollResistsUntilHalfTheHeightThenSnapsBack) {
  VList& list = make(100);
  press(100, 100);
  // The first 400 pixels past the top apply in full.
  move(100, 500);  // the first step meets no resistance yet
  EXPECT_EQ(list.offset(), 400);
  // 400 is half the 800 height, the limit of the pull.
  move(100, 600);  // pulled half the height past the top: no effect
  EXPECT_EQ(list.offset(), 400);
  release(100, 600);
  EXPECT_EQ(list.velocity(), 0);

  // On release it springs back at 400 pixels per second: 400 - 40 = 360 after 0.1 s, and 0 within
  // the next second.
  frames(0.1, 0.1);
  EXPECT_EQ(list.offset(), 360);  // 400 pixels per second
  frames(1);
  EXPECT_EQ(list.offset(), 0);

  // Step by step the resistance grows with the distance pulled.
  press(100, 100);
  move(100, 110);
  EXPECT_EQ(list.offset(), 10);
  move(100, 120);
  // Each step is scaled by 1 - 2 * offset / height: 10 + 10 * (1 - 20 / 800) = 19.75.
  EXPECT_DOUBLE_EQ(list.offset(), 10 + 10 * (1 - 2 * 10 / 800.0));
  // Many more steps approach 400 but never pass it.
  for (int32_t y = 130; y < 3000; y += 10) move(100, y);
  EXPECT_GT(list.offset(), 390);
  EXPECT_LE(list.offset(), 400);
  release(100, 3000);
}

TEST_F(VListTest, BottomOverscrollResistsAndSpringsBack) {
  // scroll_to past the scrollable range aligns the last row's bottom with the 800 edge, which
  // becomes the rest offset.
  VList& list = make(20);  // 1000 pixels of rows in 800
  list.scroll_to(20);
  list.materialise();
  ASSERT_EQ(list.offset() + list.rows_height(), 800);
  const double rest = list.offset();
  press(100, 700);
  // A 400-pixel pull past the bottom applies in full, and further pulling does nothing, as at the
  // top.
  move(100, 300);
  EXPECT_EQ(list.offset(), rest - 400);
  move(100, 200);
  EXPECT_EQ(list.offset(), rest - 400);
  release(100, 200);
  EXPECT_EQ(list.velocity(), 0);
  frames(2);
  EXPECT_EQ(list.offset(), rest);
}

TEST_F(VListTest, ListThatFitsRestsAtItsTopBorder) {
  // Five rows take 250 of 800, so the list rests at its top border of 20 and springs back there
  // after a flick either way.
  VList& list = make(5, Point(480, 800), 20, 10);
  frames(1);
  EXPECT_EQ(list.offset(), 20);
  // Dragged up and let go with a flick: it returns to the border.
  press(100, 200);
  for (int32_t y = 160; y >= 40; y -= 40) move(100, y, 10);
  release(100, 40);
  frames(3);
  EXPECT_EQ(list.offset(), 20);
  EXPECT_EQ(list.velocity(), 0);
  // Flicked down: the spring brings it back as well.
  press(100, 100);
  for (int32_t y = 140; y <= 300; y += 40) move(100, y, 10);
  release(100, 300);
  frames(3);
  EXPECT_EQ(list.offset(), 20);
}

TEST_F(VListTest, RemovedRowShrinksAt200PixelsPerSecond) {
  VList& list = make(100);
  // The removed row stays at position 3 with index -1, and the rows after it are renumbered at
  // once.
  list.removed(3);
  EXPECT_EQ(list.count(), 99);
  EXPECT_EQ(indices()[3], -1);
  EXPECT_EQ(indices()[4], 3);
  frames(0.1, 0.1);
  // 50 - 200 * 0.1 = 30. After 0.25 s the row is gone and 16 rows fill 800 again.
  EXPECT_DOUBLE_EQ(list.rows()[3]->animated_height(), 30);
  EXPECT_EQ(list.offset(), 0);  // below the anchor: nothing above moves
  frames(0.2, 0.1);
  EXPECT_EQ(indices()[3], 3);
  EXPECT_EQ(list.rows_height(), 800);
  EXPECT_EQ(list.next(), 16);
}

TEST_F(VListTest, RowsChangingAboveTheAnchorKeepItInPlace) {
  VList& list = make(100);
  // The selected index 14 serves as the anchor whose top stays fixed while rows above it change.
  list.scroll_to(10);
  list.set_selected(14);
  list.materialise();
  list.removed(12);  // above the selected index
  int64_t anchor_top = top_of(14);
  frames(0.1, 0.1);
  EXPECT_DOUBLE_EQ(removed_row()->animated_height(), 30);
  EXPECT_EQ(top_of(14), anchor_top);
  list.inserted(11);  // the selected index now names the row above
  anchor_top = top_of(14);
  // The new row 11 is created in the first 0.1 frame and grows 200 * 0.1 = 20 in the second, while
  // the offset keeps row 14's top fixed.
  frames(0.2, 0.1);  // created in the first frame, grown in the second
  EXPECT_DOUBLE_EQ(list.row(11)->animated_height(), 20);
  EXPECT_EQ(top_of(14), anchor_top);
  frames(1);
  EXPECT_EQ(top_of(14), anchor_top);
  EXPECT_EQ(list.animating(), 0);

  // A row growing in at the anchor keeps its middle in place.
  list.inserted(14);
  frames(0.2, 0.1);
  EXPECT_DOUBLE_EQ(list.row(14)->animated_height(), 20);
  EXPECT_EQ(top_of(14), anchor_top - 10);
  EXPECT_EQ(top_of(15), anchor_top + 10);
}

TEST_F(VListTest, InsertedRowGrowsIn) {
  VList& list = make(3);
  // Row 4 is past the old last index, so it is appended.
  list.inserted(1);
  list.inserted(4);  // at the end
  EXPECT_EQ(list.count(), 5);
  // Old rows 1 and 2 are renumbered 2 and 3 at once; the new rows are created only in the next
  // frame.
  EXPECT_EQ(indices(), (std::vector<int32_t>{0, 2, 3}));
  frames(0.1, 0.1);
  EXPECT_EQ(indices(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list.animating(), 2);
  frames(0.2, 0.1);
  // Created in the first 0.1 frame, then 2 * 20 pixels of growth. At 0.25 s of growth both are
  // full, giving 5 * 50 = 250.
  EXPECT_DOUBLE_EQ(list.row(1)->animated_height(), 40);
  frames(0.1, 0.1);
  EXPECT_EQ(list.animating(), 0);
  EXPECT_EQ(list.rows_height(), 250);
  EXPECT_EQ(list.offset(), 0);

  // An empty list grows its first row in as well.
  list.reset(0);
  // An empty list grows its first row in as well.
  list.inserted(0);
  frames(0.5, 0.1);
  EXPECT_EQ(indices(), std::vector<int32_t>{0});
  EXPECT_EQ(list.rows_height(), 50);
}

TEST_F(VListTest, ScrollToPastTheEndShowsTheEnd) {
  VList& list = make(100, Point(480, 800), 5, 10);
  // Index 105 is past the end, so the last row's bottom goes to 800 - 10 = 790. The 16 rows 84 to
  // 99 fill 800 at offset -10, so first is 83.
  list.scroll_to(105);
  list.materialise();
  EXPECT_EQ(list.next(), 100);
  EXPECT_EQ(list.offset() + list.rows_height(), 790);
  EXPECT_EQ(list.first(), 83);
  frames(1);
  EXPECT_EQ(list.offset() + list.rows_height(), 790);

  list.scroll_to(40);
  list.materialise();
  // The top border of 5 brings row 39 in above row 40, so first becomes 38.
  EXPECT_EQ(list.first(), 38);  // row 39 fills the top border above row 40
  EXPECT_EQ(list.row(40)->index(), 40);
}

TEST_F(VListTest, SourceReturningNullShrinksTheList) {
  // Going down to the end.
  source_.available = 98;
  VList& list = make(100);
  list.scroll_to(95);
  list.materialise();
  EXPECT_EQ(list.count(), 98);
  EXPECT_EQ(list.next(), 98);
  // Going up from the end.
  source_.available = 90;
  // Scrolling down to 98 meets the null at 90 from below: the count drops to 90 and the list
  // realigns to the 800 bottom.
  list.scroll_to(98);
  list.materialise();
  EXPECT_EQ(list.count(), 90);
  EXPECT_EQ(list.next(), 90);
  EXPECT_EQ(list.offset() + list.rows_height(), 800);
  EXPECT_EQ(indices().back(), 89);
  // Every index gone.
  source_.available = 0;
  // With nothing available the reset count of 5 falls to 0 and no rows remain.
  list.reset(5);
  list.materialise();
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(list.rows().empty());
}

TEST_F(VListTest, ButtonInARowTakesThePressAndTheClick) {
  source_.buttons = true;
  make(10);
  // x 50 is inside the 100-wide button. The row becomes the pressed row but keeps its normal look,
  // and the release clicks the button, not the row.
  press(50, 125);  // on row 2's button
  EXPECT_EQ(list_->pressed_row(), &row(2));
  EXPECT_EQ(row(2).state(), "normal");
  EXPECT_TRUE(row(2).button->pressed());
  release(50, 125);
  EXPECT_TRUE(source_.clicks.empty());
  EXPECT_EQ(source_.button_clicks.count, 1);
  EXPECT_FALSE(row(2).button->pressed());

  // A drag lets go of the button without a click.
  press(50, 125);
  // A 20-pixel drag passes the 10-pixel threshold and lets go of the button.
  move(50, 145);
  EXPECT_FALSE(row(2).button->pressed());
  release(50, 145);
  EXPECT_EQ(source_.button_clicks.count, 1);

  // Beside the button the row itself is pressed.
  press(300, 125);
  EXPECT_EQ(row(2).state(), "pressed");
  release(300, 125);
  EXPECT_EQ(source_.clicks, std::vector<int32_t>{2});
}

TEST_F(VListTest, ReleaseOnAnotherRowOrCancelledDoesNotClick) {
  make(10);
  press(300, 125);
  // The list moves under the still finger: the row slides away.
  list_->scroll_to(0);
  // scroll_to keeps the pressed row until the release.
  EXPECT_EQ(list_->pressed_row(), &row(2));  // scroll_to waits for the release
  // y 175 is on row 3, not the pressed row 2, so no click follows.
  release(300, 175);
  EXPECT_TRUE(source_.clicks.empty());

  press(300, 125);
  // Hiding the form drops the held press without a click.
  form_.set_visible(false);  // the form cancels the held press
  EXPECT_EQ(list_->pressed_row(), nullptr);
  EXPECT_TRUE(source_.clicks.empty());
}

TEST_F(VListTest, SelectedRowShowsItsState) {
  make(10);
  list_->set_selected(4);
  EXPECT_EQ(row(4).state(), "selected");
  EXPECT_EQ(row(3).state(), "normal");
  press(300, 225);
  // Pressed shows over selected while held; on release the selected state returns.
  EXPECT_EQ(row(4).state(), "pressed");
  release(300, 225);
  EXPECT_EQ(row(4).state(), "selected");
  list_->refresh(4);
  // refresh rebinds the existing row, so its flag is false.
  EXPECT_EQ(row(4).binds.back(), std::make_pair(4, false));
}

TEST_F(VListTest, GrowingListAsksForItsRowsHeight) {
  list_ = new VList(&form_);
  list_->set_anchor(Axis::y, anchor::min_side);
  list_->set_grow(true);
  list_->set_scroll_borders(4, 6);
  list_->set_source(&source_);
  list_->reset(3);
  form_.set_visible(true);
  form_.set_x(0, 480);
  form_.set_y(0, 800);
  // A growing list asks for its rows plus both borders: 3 * 50 + 4 + 6 = 160, and 210 after the
  // fourth row grows in.
  EXPECT_EQ(list_->size().y, 160);
  list_->inserted(3);
  frames(0.5);
  // Sizing the form again lays the list out anew after the insert.
  form_.set_x(0, 480);
  form_.set_y(0, 800);
  EXPECT_EQ(list_->size().y, 210);
  // Dragging does not move it.
  press(100, 50);
  move(100, 100);
  // Dragging leaves the offset at the top border of 4.
  EXPECT_EQ(list_->offset(), 4);
  move(100, 0);
  EXPECT_EQ(list_->offset(), 4);
}

TEST_F(VListTest, DrawsRowsAndItsChildrenInTheFreeBands) {
  list_ = new VList(&form_);
  // A child of the list, drawn in the bands the rows do not cover.
  auto* background = new ColorRect(list_);
  background->set_color(Color(255, 0, 0));
  list_->set_scroll_borders(20, 0);
  list_->set_source(&source_);
  list_->reset(2);
  form_.set_visible(true);
  form_.set_x(0, 40);
  form_.set_y(0, 200);
  frames(1);
  ASSERT_EQ(list_->offset(), 20);
  RenderSurface surface(Point(40, 200));
  form_.paint(surface, Point());
  const PixelBuffer& pixels = *surface.buffer();
  const uint16_t red = Color(255, 0, 0).to_pixel(), blue = Color(0, 0, 255).to_pixel();
  // The top border of 20 leaves y 0 to 19 red; rows 0 and 1 cover y 20 to 119 in blue, and the red
  // band below runs to the bottom edge.
  EXPECT_EQ(pixels.row(10)[5], red);    // the band above the rows
  EXPECT_EQ(pixels.row(20)[5], blue);   // row 0
  EXPECT_EQ(pixels.row(119)[5], blue);  // row 1
  EXPECT_EQ(pixels.row(120)[5], red);   // the band below
  EXPECT_EQ(pixels.row(199)[39], red);
}

}  // namespace
