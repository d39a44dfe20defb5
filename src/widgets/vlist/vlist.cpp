/*
 * Keeps a deque of materialised rows for the indices between first_ and next_, with offset_ as the
 * top of the first row, and creates or drops rows as the viewport needs. Rows are created by the
 * source, bound, fitted to the list's width, and counted into two height sums: rows_height_ for
 * what is on screen now and rows_height2_ for what the animations head for. materialise runs
 * before measuring and drawing; inserted and removed shift the stored indices so the materialised
 * rows stay bound to their items.
 */
#include "widgets/vlist/vlist.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gfx/clip_scope.h"
#include "base/log.h"
#include "skin/properties.h"

namespace {

// Rows take whole pixels on screen: their animated heights are truncated.
int32_t whole(double height) { return static_cast<int32_t>(height); }

}  // namespace

// A removed row (index -1) heads for 0, so it shrinks away.
int32_t VList::target_height(const VListRow& row) { return row.index_ == -1 ? 0 : row.size().y; }

VList::VList(Node* parent) : Node(parent) {
  if (form()) form()->add_interactive(this);
}

VList::~VList() {
  // The pressed row gets its cancel while it still exists, before the rows are freed.
  release_pressed();
  rows_.clear();
  if (form()) form()->remove_interactive(this);
}

void VList::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  scroll_border_min_ = skin.get_point(record, u"scroll_border_min", Point()).y;
  scroll_border_max_ = skin.get_point(record, u"scroll_border_max", Point()).y;
  locked_ = skin.get_integer(record, u"locked", 0) != 0;
  grow_ = skin.get_integer(record, u"grow", 0) != 0;
  // Resetting with the current count applies the new borders: offset_ starts at
  // scroll_border_min_.
  reset(count_);
}

void VList::set_scroll_borders(int32_t min, int32_t max) {
  scroll_border_min_ = min;
  scroll_border_max_ = max;
  reset(count_);
}

void VList::set_grow(bool grow) {
  grow_ = grow;
  // Keeps the rows; only the refill and a new measure are asked for.
  refill_ = true;
  mark_stale_up();
}

void VList::set_source(VListSource* source) {
  source_ = source;
  reset(count_);
  // reset leaves the selection alone, so it is cleared here.
  selected_ = -1;
}

void VList::reset(int32_t count) {
  release_pressed();
  rows_.clear();
  // A negative count becomes 0; first_ -1 and next_ 0 mean no rows, so materialise builds down
  // from index 0.
  count_ = std::max(count, 0);
  first_ = -1;
  next_ = 0;
  animating_ = 0;
  rows_height_ = rows_height2_ = 0;
  offset_ = scroll_border_min_;
  velocity_ = 0;
  refill_ = true;
  mark_dirty_up();
  if (grow_) mark_stale_up();
}

void VList::scroll_to(int32_t index) {
  if (pressed_) return;
  index = std::clamp(index, 0, count_);
  reset(count_);
  // For index 5: first_ 4, next_ 5, so materialise_down starts at row 5. At index == count_ no row
  // comes below, and refill_rows brings rows above in.
  first_ = index - 1;
  next_ = index;
}

void VList::inserted(int32_t index) {
  if (index < 0 || index > count_) throw std::out_of_range("VList::inserted: index outside 0..count");
  const int32_t old_count = count_;
  ++count_;
  // An index before next_ lies above or among the materialised rows: those at or past it, next_,
  // and first_ when index <= first_ move up by one. An append while the list reaches its end keeps
  // next_ equal to count_.
  if (index < next_) {
    if (first_ >= index) ++first_;
    for (RowPtr& row : rows_) {
      if (row->index_ >= index) ++row->index_;
    }
    ++next_;
  } else if (index == old_count && next_ == old_count) {
    ++next_;
  }
  mark_dirty_up();
}

void VList::removed(int32_t index) {
  // With first_ 2, rows 3..6 and next_ 7, removed(4) marks row 4 with -1, renumbers 5 and 6 to 4
  // and 5, and sets next_ to 6; an index at or past next_ only lowers count_.
  if (index < 0 || index >= count_) return;
  --count_;
  if (index >= next_) return;
  if (first_ >= index) --first_;
  for (RowPtr& row : rows_) {
    if (row->index_ == index) {
      if (pressed_ == row.get()) release_pressed();
      row->index_ = -1;
      row->animating_ = false;
    } else if (row->index_ > index) {
      --row->index_;
    }
  }
  --next_;
  recount();
  mark_dirty_up();
}

void VList::refresh(int32_t index) {
  if (VListRow* found = row(index)) bind_row(*found, index, false);
}

void VList::set_selected(int32_t index) {
  selected_ = index;
  update_all_states();
  mark_dirty_up();
}

VListRow* VList::row(int32_t index) const {
  // Removed rows carry -1, so they are never found here.
  if (index < 0) return nullptr;
  for (const RowPtr& row : rows_) {
    if (row->index_ == index) return row.get();
  }
  return nullptr;
}

int32_t VList::viewport() const {
  // A growing list is as tall as its rows: it fills the screen's height at
  // most, and the form is laid out at the screen's client size.
  if (grow_ && form()) return form()->size().y;
  return size().y;
}

VList::RowPtr VList::create_row(int32_t index) {
  if (!source_) return nullptr;
  return source_->create_item(*this, index);
}

void VList::bind_row(VListRow& row, int32_t index, bool created) {
  row.index_ = index;
  // fit_row follows the binding so the height is that of the new content; the states come last, on
  // the fitted row.
  row.bind(*this, created);
  row.set_visible(true);
  fit_row(row);
  update_states(row);
  // What the binding changed marks the row, and a marked row marks the list
  // in the next frame: a refresh that changes nothing draws nothing.
}

void VList::fit_row(VListRow& row) {
  // The height is measured after the width is set, so it is the height at this width; a negative
  // preferred height is laid out as 0.
  row.set_x(0, size().x);
  int32_t preferred = 0, minimum = 0;
  row.cached_measure(Axis::y, preferred, minimum);
  row.set_y(0, std::max(preferred, 0));
}

void VList::destroy_row(RowPtr row) {
  // pressed_ is cleared before the row is freed, so it never points at a freed row.
  if (pressed_ == row.get()) release_pressed();
  row.reset();
  mark_dirty_up();
}

void VList::recount() {
  // Animated heights are truncated one by one: 30.7 and 20.2 add up to 50.
  rows_height_ = rows_height2_ = animating_ = 0;
  for (const RowPtr& row : rows_) {
    rows_height_ += whole(row->animated_height_);
    rows_height2_ += target_height(*row);
    if (row->index_ != -1 && row->animating_) ++animating_;
  }
}

void VList::update_states(VListRow& row) {
  Node* normal = row.find_child(u"#vlist_normal");
  Node* pressed = row.find_child(u"#vlist_pressed");
  Node* selected = row.find_child(u"#vlist_selected");
  // The pressed look shows only when the row itself holds the press, not one of its elements;
  // pressed wins over selected, and missing looks are skipped.
  const bool shows_pressed = &row == pressed_ && row.captured().empty();
  const bool shows_selected = !shows_pressed && selected_ != -1 && row.index_ == selected_;
  for (Node* look : {normal, pressed, selected}) {
    if (look) look->set_geometry_listener(nullptr);
  }
  if (pressed) pressed->set_visible(shows_pressed);
  if (selected) selected->set_visible(shows_selected);
  if (normal) normal->set_visible(!shows_pressed && !shows_selected);
}

void VList::update_all_states() {
  for (RowPtr& row : rows_) update_states(*row);
}

void VList::release_pressed() {
  VListRow* row = pressed_;
  if (!row) return;
  // pressed_ is cleared before the call, so a press or release coming back from the handler does
  // not cancel twice; the life checks stop here when the handler destroyed the list or the row.
  pressed_ = nullptr;
  // A captured element of the row lets go without acting.
  PointerEvent cancel = press_event_;
  cancel.pressed = 0;
  cancel.cancelled = 1;
  const auto self = life();
  const auto row_life = row->life();
  row->on_pointer_button(cancel);
  if (self.expired() || row_life.expired()) return;
  update_states(*row);
  mark_dirty_up();
}

void VList::materialise() {
  // The order matters: rows above are made before those now above the top are dropped, then rows
  // below are made and dropped, and the refill works on the result.
  const int32_t height = viewport();
  materialise_up();
  drop_above();
  materialise_down(height);
  drop_below(height);
  if (refill_) refill_rows(height);
}

std::optional<int32_t> VList::add_row(int32_t index, bool at_front) {
  RowPtr row = create_row(index);
  if (!row) return std::nullopt;
  bind_row(*row, index, true);
  const int32_t height = row->size().y;
  // A materialised row starts at its full height: it does not grow in.
  row->animated_height_ = height;
  row->animating_ = false;
  if (at_front) {
    rows_.push_front(std::move(row));
  } else {
    rows_.push_back(std::move(row));
  }
  rows_height_ += height;
  rows_height2_ += height;
  return height;
}

void VList::materialise_up() {
  // With offset 12 and a row of 30 put in at the top, offset becomes -18, and drop_above keeps the
  // row since 30 > 18.
  while (first_ >= 0 && offset_ > 0) {
    const std::optional<int32_t> height = add_row(first_, true);
    if (!height) {
      // removed lowers count_, first_ and the indices below, so the loop tries the next index up.
      removed(first_);
      continue;
    }
    offset_ -= *height;
    --first_;
  }
}

void VList::drop_above() {
  // A row of no height standing at the very top is not above it: rows that
  // grow in at the top stay.
  while (!rows_.empty() && offset_ < 0 && whole(rows_.front()->animated_height_) <= -offset_) {
    RowPtr row = std::move(rows_.front());
    rows_.pop_front();
    offset_ += whole(row->animated_height_);
    if (row->index_ != -1) first_ = row->index_;
    destroy_row(std::move(row));
  }
  recount();
}

void VList::materialise_down(int32_t viewport) {
  while (next_ < count_ && offset_ + rows_height_ < viewport) {
    if (add_row(next_, false)) {
      ++next_;
    } else {
      // The source has no row here: the count shrinks instead, and the loop ends once next_
      // reaches it.
      --count_;
    }
  }
}

void VList::drop_below(int32_t viewport) {
  // The last row goes while the rows above it already reach the viewport's bottom; next_ takes its
  // index.
  while (!rows_.empty() && offset_ + rows_height_ - whole(rows_.back()->animated_height_) >= viewport) {
    RowPtr row = std::move(rows_.back());
    rows_.pop_back();
    rows_height_ -= whole(row->animated_height_);
    if (row->index_ != -1) next_ = row->index_;
    destroy_row(std::move(row));
  }
  recount();
}

void VList::refill_rows(int32_t viewport) {
  const int32_t limit = viewport - scroll_border_max_;
  const double gap = limit - (rows_height_ + offset_);
  // With limit 500, rows of 300 and offset -150, the gap is 350 and offset becomes 0, never more.
  if (gap > 0) offset_ = std::min(0.0, offset_ + gap);
  // Rows above are put in at the top while the rows below still fit; the one
  // that would push them past the limit moves the list up by the excess.
  while (first_ >= 0 && rows_height_ + offset_ < limit) {
    const double room = limit - rows_height_ - offset_;
    const std::optional<int32_t> height = add_row(first_, true);
    if (!height) {
      removed(first_);
      continue;
    }
    --first_;
    // With limit 500, rows of 480 and offset 0, room is 20; a row of 50 moves the list up by 30,
    // so the rows end at the limit.
    if (*height > room) offset_ -= *height - room;
  }
  refill_ = false;
}

void VList::layout_x() {
  // Checked before Node::layout_x, which lays the rows out again.
  const bool width_changed = std::any_of(rows_.begin(), rows_.end(),
                                         [&](const RowPtr& row) { return row->size().x != size().x; });
  Node::layout_x();
  if (!width_changed) return;
  // A new width (the screen turned) gives the rows their new heights at once.
  for (RowPtr& row : rows_) {
    fit_row(*row);
    // Rows that are still animating keep their animated height.
    if (row->index_ != -1 && !row->animating_) row->animated_height_ = row->size().y;
  }
  recount();
}

void VList::layout_y() {
  Node::layout_y();
  // A new height needs a refill so the new room below is used.
  if (size().y != last_height_) refill_ = true;
  last_height_ = size().y;
}

void VList::measure_y(int32_t& preferred, int32_t& minimum) {
  Node::measure_y(preferred, minimum);
  if (!grow_) return;
  // Materialised first so rows_height_ counts the rows that fit; the minimum is just the borders.
  materialise();
  preferred = std::max(preferred, rows_height_ + scroll_border_max_ + scroll_border_min_);
  minimum = std::max(minimum, scroll_border_max_ + scroll_border_min_);
  log() << "Desired size=" << preferred << "\n";
}

void VList::draw(RenderSurface& surface, Point pos) {
  materialise();
  const int32_t width = size().x, height = size().y;
  // With height 400, offset 10.6 and rows of 300, the top band is 10 pixels and the bottom band
  // 90, from 310.
  const int32_t top = static_cast<int32_t>(std::floor(offset_));
  // The list's own children show in the bands the rows leave free.
  if (top > 0) {
    ClipScope band(surface, pos, Point(width, top));
    Node::draw(surface, pos);
  }
  const int32_t bottom = height - rows_height_ - top;
  if (bottom > 0) {
    ClipScope band(surface, Point(pos.x, pos.y + height - bottom), Point(width, bottom));
    Node::draw(surface, pos);
  }
  ClipScope clip(surface, pos, size());
  int32_t y = pos.y + top;
  // Every row is painted, also those the clip hides, so that none stays dirty.
  for (RowPtr& row : rows_) {
    const int32_t row_height = whole(row->animated_height_);
    ClipScope row_clip(surface, Point(pos.x, y), Point(width, row_height));
    row->paint(surface, Point(pos.x, y));
    y += row_height;
  }
}
