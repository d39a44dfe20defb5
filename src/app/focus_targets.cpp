/*
 * Collects the places the key focus can stand on in a form and picks the nearest one in a
 * direction. focus_targets takes the form's active buttons directly and expands each active list
 * row by row through add_row. A row yields its visible active buttons, or the whole row when it
 * has none and its source allows it. nearest_target then scores these against the current target.
 */
#include "app/focus_targets.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "skin/form.h"
#include "widgets/button/button.h"
#include "widgets/vlist/vlist.h"

namespace {

// Half-open intervals, so edges that only touch do not overlap.
bool overlaps(int64_t a0, int64_t a1, int64_t b0, int64_t b1) { return a0 < b1 && b0 < a1; }

// Whether the rectangle shows at least in part inside the list.
bool inside(const VList& list, Point position, Point size) {
  // Only the vertical extent is compared, and the sums are widened to 64 bits.
  return overlaps(position.y, int64_t(position.y) + size.y, list.position().y, int64_t(list.position().y) + list.size().y);
}

void add_row(const VList& list, const VListRow& row, std::vector<FocusTarget>& out) {
  // Button positions are relative to their row; the list's x plus the row's top turn them into
  // form coordinates.
  const Point origin(list.position().x, static_cast<int32_t>(list.row_top(row)));
  const size_t before = out.size();
  for (Node* element : row.interactive()) {
    auto* button = dynamic_cast<Button*>(element);
    if (!button || !button->active()) continue;
    const Point position(origin.x + button->position().x, origin.y + button->position().y);
    if (!inside(list, position, button->size())) continue;
    // The slot counts only the buttons kept from this row, so it is an index into row_targets'
    // result for the same row.
    const int32_t slot = static_cast<int32_t>(out.size() - before);
    out.push_back({FocusPlace{nullptr, &list, row.index(), slot}, button, position, button->size()});
  }
  // The whole row becomes a target only when none of its buttons was added and the list's source
  // lets this row take the focus.
  if (out.size() > before || !list.source() || !list.source()->row_takes_focus(list, row.index())) return;
  const Point size(list.size().x, row.size().y);
  if (inside(list, origin, size))
    out.push_back({FocusPlace{nullptr, &list, row.index(), -1}, const_cast<VListRow*>(&row), origin, size});
}

// The part of `b` that lies beyond `a` along one axis, and how far apart
// they are across it (0 when they overlap).
int64_t across(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  // For a = [0, 10): b = [15, 20) gives 15 - 10 = 5, and b = [-8, -3) gives 0 - (-3) = 3.
  if (overlaps(a0, a1, b0, b1)) return 0;
  return b0 >= a1 ? b0 - a1 : a0 - b1;
}

}  // namespace

std::vector<FocusTarget> row_targets(const VList& list, int32_t index) {
  std::vector<FocusTarget> out;
  if (const VListRow* row = list.row(index); row && list.active()) add_row(list, *row, out);
  return out;
}

std::vector<FocusTarget> focus_targets(const Form& form) {
  std::vector<FocusTarget> out;
  for (Node* element : form.interactive()) {
    if (!element->active()) continue;
    if (auto* list = dynamic_cast<VList*>(element)) {
      for (const auto& row : list->rows())
        if (row->index() >= 0) add_row(*list, *row, out);
    } else if (dynamic_cast<Button*>(element)) {
      out.push_back({FocusPlace{element}, element, element->position(), element->size()});
    }
  }
  return out;
}

std::optional<FocusTarget> nearest_target(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                                          FocusDirection direction, const VList* skip_list) {
  const Point c = from.centre();
  const bool vertical = direction == FocusDirection::up || direction == FocusDirection::down;
  const bool forward = direction == FocusDirection::right || direction == FocusDirection::down;
  std::optional<FocusTarget> best;
  int64_t best_score = std::numeric_limits<int64_t>::max();
  for (const FocusTarget& target : targets) {
    // Used by KeyFocus::move after move_in_list found nothing, to keep that list's own targets
    // out.
    if (target.place == from.place || (skip_list && target.place.list == skip_list)) continue;
    const Point t = target.centre();
    const int64_t along = vertical ? int64_t(t.y) - c.y : int64_t(t.x) - c.x;
    // Targets level with the centre or behind it are left out.
    if ((forward && along <= 0) || (!forward && along >= 0)) continue;
    const int64_t off = vertical ? across(from.position.x, int64_t(from.position.x) + from.size.x, target.position.x,
                                          int64_t(target.position.x) + target.size.x)
                                 : across(from.position.y, int64_t(from.position.y) + from.size.y, target.position.y,
                                          int64_t(target.position.y) + target.size.y);
    // Misalignment weighs double: a target 30 px ahead in line scores 30, and one 10 px ahead but
    // 15 px to the side scores 10 + 30 = 40, so the aligned one wins.
    const int64_t score = std::abs(along) + 2 * off;
    if (score < best_score) {
      best_score = score;
      best = target;
    }
  }
  return best;
}
