/*
 * Checks the layout in Node and the two table types, using Sized children with fixed preferred and
 * minimum extents. It covers where one child lands under each anchor mode, how a parent measures
 * its children, when measures are cached and places laid out again, and how HTable and VTable
 * share their length along the table axis. Each table case runs through both table types with the
 * axis swapped, so the two must give identical places.
 */
#include <gtest/gtest.h>

#include <vector>

#include "widgets/tables/htable.h"
#include "skin/layout.h"
#include "widgets/tables/vtable.h"
#include "skin_test_support.h"

namespace {

// One axis of a child's place: its offset from the parent's start and its extent.
struct Placed {
  int32_t at;
  int32_t extent;
  friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) { return out << "(" << p.at << ", " << p.extent << ")"; }

// Only the exact upper-case words are recognised; anything else, including lower case or empty
// input, becomes both_side.
TEST(Anchor, WordsMatchExactly) {
  EXPECT_EQ(parse_anchor(u"MIN_SIDE"), anchor::min_side);
  EXPECT_EQ(parse_anchor(u"MAX_SIDE_NO_SIZE"), anchor::max_side_no_size);
  EXPECT_EQ(parse_anchor(u"CENTER"), anchor::center);
  EXPECT_EQ(parse_anchor(u"center"), anchor::both_side);
  EXPECT_EQ(parse_anchor(u""), anchor::both_side);
}

TEST(Layout, ChildInParent) {
  // The preferred extent is cut to the room between the borders. min_side at 10 in 40 gives 40 -
  // 10 = 30; max_side ends 5 before the far edge, at 100 - 5 - 20 = 75, and in a parent of 10
  // shrinks to 5 at 0. both_side with no room gives extent 0. The no-size modes keep 150 even past
  // the parent, and max_side_no_size falls back to offset 0 when 100 - 5 - 150 is negative.
  const struct {
    int32_t mode, b0, b1, preferred, parent;
    Placed expected;  // offset from the parent's edge, extent
  } cases[] = {
      {anchor::min_side, 10, 0, 50, 40, {10, 30}},
      {anchor::max_side, 0, 5, 20, 100, {75, 20}},
      {anchor::max_side, 0, 5, 20, 10, {0, 5}},
      // Each half truncated separately: 100 / 2 - 31 / 2 = 50 - 15.
      {anchor::center, 0, 0, 31, 100, {35, 31}},
      {anchor::center, 10, 30, 20, 100, {30, 20}},
      {anchor::both_side, 10, 10, 50, 15, {10, 0}},
      {anchor::both_side, 10, 20, 5, 100, {10, 70}},
      {anchor::ratio, 3, 4, 500, 100, {3, 93}},
      {anchor::min_side_no_size, 7, 0, 150, 100, {7, 150}},
      {anchor::max_side_no_size, 0, 5, 40, 100, {55, 40}},
      {anchor::max_side_no_size, 0, 5, 150, 100, {0, 150}},
  };
  for (const auto& c : cases) {
    Node parent(nullptr);
    Sized child(&parent, Point(c.preferred, c.preferred));
    child.set_anchor(Axis::x, c.mode);
    child.set_anchor(Axis::y, c.mode);
    child.set_borders(Point(c.b0, c.b0), Point(c.b1, c.b1));
    // The parent starts at 1000 and 2000, so the subtraction shows the child is placed relative to
    // it.
    parent.set_x(1000, c.parent);
    parent.set_y(2000, c.parent);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " parent " << c.parent);
    EXPECT_EQ(Placed(child.position().x - 1000, child.size().x), c.expected);
    EXPECT_EQ(Placed(child.position().y - 2000, child.size().y), c.expected);
    parent.remove_child(&child);
  }
}

TEST(Layout, MeasureAddsTheChildrensOuterExtents) {
  // The outer extent is the child's extent plus the borders its mode counts. min_side adds the
  // start border 3 (50 + 3 = 53), max_side adds the end border 4, and both_side and center add
  // both (50 + 7 = 57). Under the no-size modes the child adds nothing, and both figures are the
  // parent's design size of 10.
  const struct {
    int32_t mode;
    int32_t expected_preferred, expected_minimum;
  } cases[] = {
      // Child: preferred 50, minimum 20, borders 3 and 4; the parent's design size is 10.
      {anchor::min_side, 53, 23},
      {anchor::max_side, 54, 24},
      {anchor::both_side, 57, 27},
      {anchor::center, 57, 27},
      {anchor::min_side_no_size, 10, 10},
      {anchor::max_side_no_size, 10, 10},
  };
  for (const auto& c : cases) {
    Node parent(nullptr);
    parent.set_design_size(Point(10, 10));
    Sized child(&parent, Point(50, 50), Point(20, 20));
    child.set_anchor(Axis::x, c.mode);
    child.set_borders(Point(3, 3), Point(4, 4));
    int32_t preferred = 0, minimum = 0;
    parent.cached_measure(Axis::x, preferred, minimum);
    EXPECT_EQ(preferred, c.expected_preferred) << "mode " << c.mode;
    EXPECT_EQ(minimum, c.expected_minimum) << "mode " << c.mode;
    parent.remove_child(&child);
  }
}

// measured counts the child's measure calls. A new width alone reuses the cached result; changing
// the child's design size makes it stale.
TEST(Layout, MeasuresAreCachedUntilStale) {
  Node parent(nullptr);
  auto* child = new Sized(&parent, Point(10, 10));
  parent.set_x(0, 100);
  parent.set_y(0, 100);
  const int first = child->measured;
  parent.set_x(0, 120);
  EXPECT_EQ(child->measured, first);  // a new width does not remeasure
  child->set_design_size(Point(20, 20));
  parent.set_x(0, 120);
  EXPECT_EQ(child->measured, first + 1);
}

struct Recorder : GeometryListener {
  void x_changed(Node&, int32_t width) override { widths.push_back(width); }
  void y_changed(Node&, int32_t height) override { heights.push_back(height); }
  std::vector<int32_t> widths, heights;
};

TEST(Layout, SetXSkipsUnchangedPlacesUnlessLayoutIsPending) {
  Node root(nullptr);
  Recorder recorder;
  root.set_geometry_listener(&recorder);
  root.set_x(0, 100);
  root.set_y(0, 50);
  // The same place set a second time is skipped, so the listener hears each axis once.
  root.set_x(0, 100);
  root.set_y(0, 50);
  EXPECT_EQ(recorder.widths, std::vector<int32_t>{100});
  EXPECT_EQ(recorder.heights, std::vector<int32_t>{50});
  // A child added marks layout pending: the same place is laid out again,
  // the horizontal pass forcing the vertical one.
  new Node(&root);
  root.set_x(0, 100);
  root.set_y(0, 50);
  EXPECT_EQ(recorder.widths, (std::vector<int32_t>{100, 100}));
  EXPECT_EQ(recorder.heights, (std::vector<int32_t>{50, 50}));
  // Laying out clears the pending flag.
  EXPECT_FALSE(root.layout_pending());
}

// One table child: minimum and preferred extent, table ratio, visibility, anchor mode on the table
// axis, and its two borders.
struct Cell {
  int32_t minimum, preferred, ratio = 0;
  bool visible = true;
  int32_t mode = anchor::both_side, b0 = 0, b1 = 0;
};

// Lays out a table of `length` at 5 and returns where each child went.
template <class Table>
std::vector<Placed> lay_out(Axis axis, int32_t length, const std::vector<Cell>& cells) {
  Table table(nullptr);
  for (const Cell& c : cells) {
    auto* child = new Sized(&table, Point(c.preferred, c.preferred), Point(c.minimum, c.minimum));
    child->set_table_ratio(c.ratio);
    child->set_anchor(axis, c.mode);
    child->set_borders(Point(c.b0, c.b0), Point(c.b1, c.b1));
    child->set_visible(c.visible);
  }
  // The cross axis always gets 30, so only the table axis differs between the two table types.
  table.set_x(5, axis == Axis::x ? length : 30);
  table.set_y(5, axis == Axis::y ? length : 30);
  std::vector<Placed> placed;
  for (Node* child : table.children()) placed.push_back({child->position(axis) - 5, child->size(axis)});
  return placed;
}

TEST(Table, SharesItsLengthAmongTheChildren) {
  // Minimums are met first, then the room left goes toward preferred sizes: 100 fits 60 + 30, and
  // 40 fits only the minimums 20 + 20. Below the minimums, at 20 against 30, the first gets 20 *
  // 10 / 30 = 6 and the second the remaining 14. At 110, the 50 left after the preferred 60 is
  // split 25 and 25 between the two ratio-1 cells; without ratios the surplus stays unused.
  // Borders and centring sit inside a cell, so cells of 15 and 20 push the next child to 15 and
  // 20.
  const struct {
    const char* what;
    int32_t length;
    std::vector<Cell> cells;
    std::vector<Placed> expected;
  } cases[] = {
      {"grows in two passes", 100, {{20, 60}, {20, 30}}, {{0, 60}, {60, 30}}},
      {"only the minimums fit", 40, {{20, 60}, {20, 30}}, {{0, 20}, {20, 20}}},
      {"no room", 0, {{20, 60}, {20, 30}}, {{0, 0}, {0, 0}}},
      {"shares add up exactly", 100, {{0, 10}, {0, 50}, {0, 50}}, {{0, 10}, {10, 44}, {54, 46}}},
      {"shrinks in proportion", 20, {{10, 40}, {20, 40}}, {{0, 6}, {6, 14}}},
      {"surplus to ratios", 110, {{10, 20, 1}, {10, 20, 0}, {10, 20, 1}}, {{0, 45}, {45, 20}, {65, 45}}},
      {"surplus kept without ratios", 200, {{10, 20}, {10, 20}}, {{0, 20}, {20, 20}}},
      // The hidden child is never placed: it stays at the origin, 5 before the table.
      {"invisible takes no room", 100, {{20, 60}, {0, 90, 0, false}, {20, 30}}, {{0, 60}, {-5, 0}, {60, 30}}},
      {"borders are part of the cell", 100, {{10, 10, 0, true, anchor::min_side, 5}, {0, 200}},
       {{5, 10}, {15, 85}}},
      {"a centred child in its cell", 100, {{10, 10, 0, true, anchor::center, 4, 6}, {0, 200}},
       {{4, 10}, {20, 80}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lay_out<HTable>(Axis::x, c.length, c.cells), c.expected) << "htable: " << c.what;
    EXPECT_EQ(lay_out<VTable>(Axis::y, c.length, c.cells), c.expected) << "vtable: " << c.what;
  }
}

TEST(Table, OtherAxisIsTheBaseLayout) {
  HTable table(nullptr);
  Sized child(&table, Point(10, 10));
  child.set_anchor(Axis::y, anchor::max_side);
  table.set_x(0, 50);
  table.set_y(0, 40);
  // Across the table axis the child is placed as in a plain Node: max_side puts the 10-high child
  // at 40 - 10 = 30.
  EXPECT_EQ(child.position(), Point(0, 30));
  EXPECT_EQ(child.size(), Point(10, 10));  // the room beyond its preferred width goes nowhere
  table.remove_child(&child);
}

TEST(Table, MeasureSumsVisibleChildren) {
  VTable table(nullptr);
  table.set_design_size(Point(0, 100));
  auto* a = new Sized(&table, Point(5, 60), Point(5, 20));
  new Sized(&table, Point(5, 30), Point(5, 10));
  int32_t preferred = 0, minimum = 0;
  table.cached_measure(Axis::y, preferred, minimum);
  EXPECT_EQ(preferred, 100);  // design size
  EXPECT_EQ(minimum, 30);     // design size does not raise the minimum
  a->set_visible(false);
  table.set_design_size(Point());
  // With the design size cleared and a hidden, only the visible child's 30 and 10 remain.
  table.cached_measure(Axis::y, preferred, minimum);
  EXPECT_EQ(preferred, 30);
  EXPECT_EQ(minimum, 10);
}

TEST(Table, InvisibleChildKeepsItsPlace) {
  HTable table(nullptr);
  auto* a = new Sized(&table, Point(30, 10));
  auto* b = new Sized(&table, Point(30, 10));
  table.set_x(0, 100);
  table.set_y(0, 10);
  ASSERT_EQ(b->position().x, 30);
  // After hiding, layout skips a: it keeps its old place and size, while b takes the room a left
  // and starts at the table's new x of 50.
  a->set_visible(false);
  table.set_x(50, 100);
  EXPECT_EQ(a->position().x, 0);
  EXPECT_EQ(a->size().x, 30);
  EXPECT_EQ(b->position().x, 50);
}

// Crash-only: passes unless the arithmetic traps (the sanitizer build stops
// at a signed overflow) or reads out of bounds; the places it gives are not
// checked.
TEST(Layout, CrashOnlyAbsurdValuesWrapWithoutTrapping) {
  HTable table(nullptr);
  for (int i = 0; i < 3; ++i) {
    // Extents, ratios and borders are set at the int32 limits so that every sum and ratio product
    // overflows.
    auto* child = new Sized(&table, Point(INT32_MAX, INT32_MAX), Point(INT32_MAX - 5, 0));
    child->set_table_ratio(INT32_MAX);
    child->set_borders(Point(INT32_MAX, INT32_MIN), Point(INT32_MIN, INT32_MAX));
  }
  int32_t preferred = 0, minimum = 0;
  table.cached_measure(Axis::x, preferred, minimum);
  table.set_x(INT32_MAX, INT32_MAX);
  table.set_y(INT32_MIN, INT32_MAX);
}

}  // namespace
