// The list and the key focus: a row that takes the focus is scrolled into
// view, by as little as it takes.
#include <algorithm>
#include <cmath>

#include "widgets/vlist/vlist.h"

bool VListSource::row_takes_focus(const VList&, int32_t) const { return false; }

void VList::scroll_into_view(int32_t index) {
  if (index < 0 || index >= count_ || pressed_) return;
  velocity_ = 0;
  materialise();
  if (index <= first_) {
    scroll_to(index);
    materialise();
    return;
  }
  const int32_t height = viewport();
  // Rows below come in one screen edge at a time.
  for (int32_t guard = 0; guard <= count_ && !row(index) && next_ < count_; ++guard) {
    offset_ -= std::max(1.0, offset_ + rows_height_ - height + 1);
    materialise();
  }
  const VListRow* wanted = row(index);
  if (!wanted) return;
  const double top = static_cast<double>(row_top(*wanted) - position().y) - std::floor(offset_) + offset_;
  const double bottom = top + wanted->size().y;
  const double bottom_limit = height - scroll_border_max_;
  // A row taller than the list shows its top.
  if (top < scroll_border_min_) {
    offset_ += scroll_border_min_ - top;
  } else if (bottom > bottom_limit) {
    offset_ -= std::min(bottom - bottom_limit, top - scroll_border_min_);
  }
  materialise();
  mark_dirty_up();
}
