// One frame of the list: rows grow and shrink toward their heights while the
// row in focus (the anchor) stays put, rows inserted on screen are created,
// and the glide is integrated with friction, springs at the ends and the
// snap back into the borders.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "widgets/vlist/vlist.h"

namespace {

// Moves value toward target by at most step, stopping exactly on it.
double approach(double value, double target, double step) {
  // Moves up when below the target and down otherwise, clamping so it never overshoots; a value
  // already on the target comes back unchanged. Example: approach(10, 4, 3) gives 7, and
  // approach(5, 4, 3) gives 4 rather than 2.
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

// A snapshot of the scroll state. own_quiet_time compares it with after_frame_, so a change made
// between frames (outside life_cycle) still counts as motion.
VList::Motion VList::motion() const {
  return Motion{offset_, velocity_, first_, next_, count_, int32_t(rows_.size()), rows_height_, rows_height2_,
                animating_, refill_};
}

double VList::own_quiet_time() const {
  // Any movement, press, pending refill, animating row or change since the last frame means the
  // list must be updated on every frame. Only a list at rest takes the node's own quiet time and
  // each row's quiet time, and reports the soonest of them.
  if (frame_moved_ || velocity_ != 0 || animating_ > 0 || refill_ || drag_.pressed() || pressed_ ||
      motion() != after_frame_) {
    return kChangesEveryFrame;
  }
  double quiet = Node::own_quiet_time();
  for (const RowPtr& row : rows_) quiet = std::min(quiet, row->quiet_time());
  return quiet;
}

void VList::life_cycle(double dt) {
  // A handle on the list's lifetime, so the frame can stop if releasing the pressed row or a row's
  // own update destroys the list.
  const auto self = life();
  const Motion before = motion();
  Node::life_cycle(dt);
  drag_.update(dt);
  const double old_offset = offset_;
  const int32_t old_rows_height = rows_height_;
  // Heights are animated first and rows are created next, because both move offset_ before the
  // velocity is applied. Clamping, friction, springs and snapping then work on the new offset.
  bool rows_changed = animate_rows(dt);
  fill_gaps();

  offset_ += velocity_ * dt;
  grow_clamp();
  materialise();
  // A list with no items and no rows left has nothing to scroll, so any leftover offset or glide
  // is dropped.
  if (count_ == 0 && rows_.empty()) offset_ = velocity_ = 0;
  apply_friction(dt);
  apply_springs(dt);
  snap_back(dt);

  // The finger slid off the pressed row (the list moved under it).
  if (drag_.pressed() && pressed_ && row_at(last_pointer_.y) != pressed_) {
    release_pressed();
    if (self.expired()) return;
  }
  for (const RowPtr& row : rows_) {
    row->life_cycle(dt);
    rows_changed = rows_changed || row->dirty() || row->layout_pending();
  }
  if (self.expired()) return;
  after_frame_ = motion();
  // frame_moved_ tells the next own_quiet_time whether this frame changed anything.
  frame_moved_ = after_frame_ != before;
  // A growing list reports a change of its total height to its parents so they lay out again; a
  // fixed list only asks for a redraw, and only while it is shown.
  if (grow_) {
    if (rows_height_ != old_rows_height) mark_stale_up();
  } else if (shown() && (offset_ != old_offset || rows_changed)) {
    mark_dirty_up();
  }
}

int32_t VList::anchor_index() const {
  // The row kept still is the pressed row, then the selected index, and otherwise the first index
  // the rows cover (first_ + 1).
  if (pressed_) return pressed_->index_;
  if (selected_ != -1) return selected_;
  return first_ + 1;
}

bool VList::animate_rows(double dt) {
  const int32_t anchor = anchor_index();
  const double step = row_speed * dt;
  bool changed = false;
  // The anchor row itself is not above, because above is cleared before that row's height change
  // is applied.
  bool above = true;  // no row at or below the anchor seen yet
  for (auto it = rows_.begin(); it != rows_.end();) {
    VListRow& row = **it;
    if (row.index_ != -1) {
      fit_row(row);
      if (row.index_ >= anchor) above = false;
    }
    const double target = target_height(row);
    const double old_height = row.animated_height_;
    row.animated_height_ = approach(old_height, target, step);
    const double change = row.animated_height_ - old_height;
    if (change != 0) {
      changed = true;
      // Rows above the anchor push everything below them down, so the offset takes back their
      // change. The anchor row takes back half, so it grows around its middle. Example: a row
      // above grows by 4, the offset drops by 4, and the anchor does not move.
      if (row.index_ == -1) {
        if (above) offset_ += removed_shift(-change);
      } else if (row.index_ == anchor) {
        offset_ -= change / 2;
      } else if (above) {
        offset_ -= change;
      }
    }
    // Only a removed row (index -1) that has shrunk to zero height is erased and destroyed; erase
    // returns the next iterator, so the loop does not advance again.
    if (row.index_ == -1 && row.animated_height_ == 0) {
      RowPtr gone = std::move(*it);
      it = rows_.erase(it);
      destroy_row(std::move(gone));
      continue;
    }
    row.animating_ = row.index_ != -1 && row.animated_height_ != target;
    ++it;
  }
  recount();
  return changed;
}

double VList::removed_shift(double shrink) const {
  // At the top of the list a vanishing row does not push the rows below
  // it down past the top.
  if (first_ != -1) return shrink;
  if (offset_ > 0) return 0;
  return std::min(shrink, -offset_);
}

void VList::fill_gaps() {
  // At most max_growing rows animate at once, counting those already animating. The loop stops
  // early when no gap is left or there is no source.
  const int32_t room = max_growing - animating_;
  for (int32_t made = 0; made < room && source_;) {
    const int32_t index = nearest_gap(anchor_index());
    if (index < 0) return;
    RowPtr row = create_row(index);
    if (!row) {
      // The index no longer exists: the list shrinks by one and the loop tries again without
      // counting it.
      removed(index);
      continue;
    }
    auto at = rows_.begin();
    // The new row goes after the last live row with a smaller index, so live rows stay in index
    // order. Removed rows in between do not change where it goes.
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
      if ((*it)->index_ != -1 && (*it)->index_ < index) at = std::next(it);
    }
    VListRow& added = **rows_.insert(at, std::move(row));
    bind_row(added, index, true);
    added.animated_height_ = 0;
    added.animating_ = true;
    ++made;
  }
  recount();
}

int32_t VList::nearest_gap(int32_t anchor) const {
  int32_t best = -1;
  // Each missing range offers the index in it closest to the anchor. On a tie the earlier range
  // wins, because only a strictly smaller distance replaces best. The 64-bit difference keeps the
  // distance from overflowing.
  auto consider = [&](int32_t from, int32_t to) {  // the indices from..to-1 are missing
    if (from >= to) return;
    const int32_t candidate = std::clamp(anchor, from, to - 1);
    if (best < 0 || std::llabs(int64_t(candidate) - anchor) < std::llabs(int64_t(best) - anchor)) best = candidate;
  };
  // Example: first_ is -1, the rows hold 0, 1 and 5, next_ is 8 and the anchor is 2. The range
  // 2..4 offers 2 (distance 0) and 6..7 offers 6, so 2 is returned; -1 means there is no gap.
  int32_t expected = first_ + 1;
  for (const RowPtr& row : rows_) {
    if (row->index_ == -1) continue;
    consider(expected, row->index_);
    expected = row->index_ + 1;
  }
  consider(expected, next_);
  return best;
}

void VList::apply_friction(double dt) {
  // Deceleration grows with speed. Example: at a velocity of 100 and dt 0.04, friction is 209, so
  // the velocity drops by 8.36 to 91.64 and is never pushed past zero.
  double friction = 2 * std::abs(velocity_) + 9;
  if (drag_.pressed() && !pressed_) friction *= finger_brake;
  if (velocity_ < 0) {
    velocity_ = std::min(velocity_ + friction * dt, 0.0);
  } else if (velocity_ > 0) {
    velocity_ = std::max(velocity_ - friction * dt, 0.0);
  }
}

double VList::free_below(int32_t rows_height) const {
  // Space left between the bottom of the rows and the lower scroll border; positive means a gap
  // below the last row.
  return double(size().y) - scroll_border_max_ - rows_height - offset_;
}

void VList::apply_springs(double dt) {
  const double free = free_below(rows_height2_);
  const double over = offset_ - scroll_border_min_;
  // Springs only brake a glide that runs further out of bounds, and they never reverse it. The
  // pull grows with the gap, and the +1 keeps it above zero when the gap is tiny.
  if (velocity_ < 0 && next_ == count_ && free > 0) {
    velocity_ = std::min(velocity_ + (free + 1) * dt * spring, 0.0);
  } else if (velocity_ > 0 && first_ == -1 && over > 0) {
    velocity_ = std::max(velocity_ - (over + 1) * dt * spring, 0.0);
  }
}

void VList::snap_back(double dt) {
  // Snapping waits until the finger is up and the glide has stopped, so it never fights the
  // springs or a drag.
  if (drag_.pressed() || velocity_ != 0 || (count_ == 0 && rows_.empty())) return;
  const double step = snap_speed * dt;
  if (first_ == -1 && offset_ - scroll_border_min_ >= 0) {
    offset_ = approach(offset_, scroll_border_min_, step);
  } else if (next_ == count_ && free_below(rows_height2_) >= 0) {
    // Targets the offset that puts the bottom of the rows exactly on the lower border.
    offset_ = approach(offset_, double(size().y) - scroll_border_max_ - rows_height2_, step);
  }
}

void VList::grow_clamp() {
  if (!grow_) return;
  const double free = free_below(rows_height_);
  // With every row shown and space below, the offset rises by exactly that space, so the rows end
  // on the lower border; the top clamp below then takes precedence.
  if (first_ == -1 && next_ == count_ && free > 0) {
    offset_ += free;
    velocity_ = 0;
  }
  if (first_ == -1 && offset_ > scroll_border_min_) {
    offset_ = scroll_border_min_;
    velocity_ = 0;
  }
}
