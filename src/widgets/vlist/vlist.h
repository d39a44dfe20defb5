// Kind "vlist": a vertical list of any length whose rows are created by a
// data source only for the indices on screen. It scrolls by finger with
// inertia, rubber-band overscroll and snap-back, shows each row in a normal,
// pressed or selected state, and animates rows in and out when the data
// changes. The list's own children (from the skin) fill the bands above and
// below the rows.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "input/drag_tracker.h"
#include "widgets/vlist/vlist_row.h"
#include "skin/node.h"

class VList : public Node {
 public:
  // Pixels per second at which a row's height follows its element height.
  static constexpr double row_speed = 200;
  // Pixels per second at which a resting list returns into its borders.
  static constexpr double snap_speed = 400;
  // Flicks start at most this fast (pixels per second).
  static constexpr double max_velocity = 2000;
  // Pulls the gliding list back into its borders, per pixel of overscroll.
  static constexpr double spring = 50;
  // Friction is this many times stronger while the finger is on the list.
  static constexpr double finger_brake = 5;
  // At most this many rows grow in at once.
  static constexpr int32_t max_growing = 4;

  // Joins its form's interactive list.
  explicit VList(Node* parent);
  ~VList() override;

  // Reads "scroll_border_min", "scroll_border_max" (y of the points),
  // "locked" and "grow".
  void load(const Properties& skin, NodeRecord record) override;
  void life_cycle(double dt) override;
  void draw(RenderSurface& surface, Point offset) override;
  void layout_x() override;
  void layout_y() override;
  // With "grow": the height of the materialised rows plus the borders.
  void measure_y(int32_t& preferred, int32_t& minimum) override;
  void on_pointer_move(const PointerEvent& event) override;
  // Takes every press it is given.
  bool on_pointer_button(const PointerEvent& event) override;

  // Stores the source (not owned), resets the list with its current count
  // and clears the selection.
  void set_source(VListSource* source);
  VListSource* source() const { return source_; }
  // Destroys every row; the list starts again at its top with `count` rows.
  void reset(int32_t count);
  // Lays the list out from row index (clamped to 0..count) at the top.
  // Ignored while a row is pressed.
  void scroll_to(int32_t index);
  // Scrolls as little as it takes to show the whole row of index (rows
  // above come in at the top, rows below at the bottom) and materialises the
  // rows on screen. Ignored while a row is pressed.
  void scroll_into_view(int32_t index);
  // The source gained a row at index (0..count; else std::out_of_range).
  // Rows on screen make room for it, and it grows in.
  void inserted(int32_t index);
  // The source lost the row at index; a row on screen shrinks away. An index
  // the list no longer has is ignored.
  void removed(int32_t index);
  // Binds the row again when it is on screen.
  void refresh(int32_t index);
  // The selected index (-1: none) shows its row's "#vlist_selected" child.
  void set_selected(int32_t index);
  int32_t selected() const { return selected_; }

  // Creates the rows the viewport needs and drops those that left it (done
  // before drawing, measuring and after moving).
  void materialise();

  // Programmatic attributes (screens, tests): the blank space kept above the
  // first and below the last row, and "grow".
  void set_scroll_borders(int32_t min, int32_t max);
  void set_grow(bool grow);
  int32_t scroll_border_min() const { return scroll_border_min_; }
  int32_t scroll_border_max() const { return scroll_border_max_; }
  bool locked() const { return locked_; }
  bool grow() const { return grow_; }

  int32_t count() const { return count_; }
  // The index just above the first materialised row (-1 when that is row 0),
  // and the index just below the last one.
  int32_t first() const { return first_; }
  int32_t next() const { return next_; }
  // y of the first materialised row's top, relative to the list's top.
  double offset() const { return offset_; }
  // Pixels per second; positive moves the rows down.
  double velocity() const { return velocity_; }
  // Sums over the materialised rows: of their animated heights (truncated),
  // and of the heights they are heading for.
  int32_t rows_height() const { return rows_height_; }
  int32_t rows_height_target() const { return rows_height2_; }
  int32_t animating() const { return animating_; }
  const std::deque<std::unique_ptr<VListRow>>& rows() const { return rows_; }
  // The top of a row in form coordinates (rows lay out their elements from 0).
  int64_t row_top(const VListRow& row) const;
  VListRow* pressed_row() const { return pressed_; }
  // The materialised row bound to index, or null.
  VListRow* row(int32_t index) const;
  const DragTracker& drag() const { return drag_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(VList); }
  // Every frame while the list glides, snaps back or is held, while rows
  // grow in or shrink away, and while its last frame or anything since
  // moved it; otherwise what its rows and its own children need.
  double own_quiet_time() const override;

 private:
  using RowPtr = std::unique_ptr<VListRow>;

  // Where the list and its rows stand: a frame that leaves it as it was,
  // with nothing gliding, is followed by frames that leave it alone too.
  struct Motion {
    double offset = 0;
    double velocity = 0;
    int32_t first = 0, next = 0, count = 0, rows = 0, rows_height = 0, rows_height2 = 0, animating = 0;
    bool refill = false;
    friend bool operator==(const Motion&, const Motion&) = default;
  };
  Motion motion() const;

  // The height a row is heading for: its element height, 0 once removed.
  static int32_t target_height(const VListRow& row);

  int32_t viewport() const;
  int32_t anchor_index() const;
  // Row under y (form coordinates), skipping removed rows.
  VListRow* row_at(int32_t y) const;

  RowPtr create_row(int32_t index);
  // Makes the row for index, bound at its full height, and puts it at the
  // front or the back; its height, or none when the source has no such index.
  std::optional<int32_t> add_row(int32_t index, bool at_front);
  void bind_row(VListRow& row, int32_t index, bool created);
  // Lays the row out at the list's width and its preferred height.
  void fit_row(VListRow& row);
  void destroy_row(RowPtr row);
  void recount();
  void update_states(VListRow& row);
  void update_all_states();
  // Sends the pressed row a cancelled release and shows it unpressed.
  void release_pressed();

  void materialise_up();
  void drop_above();
  void materialise_down(int32_t viewport);
  void drop_below(int32_t viewport);
  void refill_rows(int32_t viewport);

  void press(const PointerEvent& event);
  void release(const PointerEvent& event);

  // The steps of a frame.
  bool animate_rows(double dt);
  void fill_gaps();
  int32_t nearest_gap(int32_t anchor) const;
  void apply_friction(double dt);
  void apply_springs(double dt);
  void snap_back(double dt);
  void grow_clamp();
  double free_below(int32_t rows_height) const;
  double removed_shift(double shrink) const;

  int32_t scroll_border_min_ = 0;
  int32_t scroll_border_max_ = 0;
  bool locked_ = false;
  bool grow_ = false;
  VListSource* source_ = nullptr;
  std::deque<RowPtr> rows_;
  int32_t first_ = -1;
  int32_t next_ = 0;
  bool refill_ = true;
  VListRow* pressed_ = nullptr;
  int32_t selected_ = -1;
  int32_t rows_height_ = 0;
  int32_t rows_height2_ = 0;
  int32_t count_ = 0;
  int32_t animating_ = 0;
  int32_t last_height_ = 0;
  double offset_ = 0;
  double velocity_ = 0;
  DragTracker drag_;
  PointerEvent press_event_;  // the press as the pressed row got it
  Point last_pointer_;        // form coordinates
  Motion after_frame_;        // as the last frame left the list
  bool frame_moved_ = true;   // the last frame moved it
};
