/*
 * Keeps a key-driven focus on one target of the top form and acts on it. memory_ holds a place per
 * form, which is resolved against freshly collected targets on each use because list rows are made
 * again. Arrows move it, first inside a list through move_in_list, then across the form through
 * nearest_target. Enter and the context key send a pointer press that held_ keeps until release
 * sends the matching up. life_cycle runs each frame to end context holds and show own marks, and
 * draw paints the other marks.
 */
#include "app/key_focus.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/clip_scope.h"
#include "gfx/render_surface.h"
#include "input/key_names.h"
#include "skin/form.h"
#include "skin/properties.h"
#include "widgets/vlist/vlist.h"

namespace {

constexpr char16_t kOwnMark[] = u"#focus";
constexpr int32_t kFrameWidth = 2;
constexpr Color kFrameColor{0xFF, 0xFF, 0xFF, 0xFF};

std::optional<FocusDirection> direction_of(uint32_t code) {
  switch (code) {
    case key::left: return FocusDirection::left;
    case key::right: return FocusDirection::right;
    case key::up: return FocusDirection::up;
    case key::down: return FocusDirection::down;
    default: return std::nullopt;
  }
}

// The target of `row` nearest to x; the first or the last one when asked.
enum class Pick { nearest, first, last };

// The row must not be empty, and every caller checks this first. Equal distances go to the earlier
// target, since min_element keeps the first.
const FocusTarget& pick(const std::vector<FocusTarget>& row, Pick how, int32_t x) {
  if (how == Pick::first) return row.front();
  if (how == Pick::last) return row.back();
  return *std::min_element(row.begin(), row.end(), [x](const FocusTarget& a, const FocusTarget& b) {
    return std::abs(a.centre().x - x) < std::abs(b.centre().x - x);
  });
}

}  // namespace

KeyFocus::KeyFocus() = default;
KeyFocus::~KeyFocus() = default;

void KeyFocus::set_look(const Properties& skin) {
  // A skin without a loadable "Focus" node leaves look_ empty, and draw then falls back to the
  // plain frame.
  look_ = std::make_unique<Form>();
  if (!look_->load_from_skin(skin, u"Focus")) {
    look_.reset();
    return;
  }
  look_->set_visible(true);
}

// A linear search; nothing here removes an entry once a form has been focused.
FocusPlace* KeyFocus::place_of(const Form& form) {
  for (Memory& memory : memory_)
    if (memory.form == &form) return &memory.place;
  return nullptr;
}

std::optional<FocusTarget> KeyFocus::resolve(const Form& form, const std::vector<FocusTarget>& targets) {
  const FocusPlace* place = place_of(form);
  if (!place) return std::nullopt;
  for (const FocusTarget& target : targets)
    if (target.place == *place) return target;
  // A row that now holds fewer buttons keeps the focus on its last one.
  if (place->list) {
    // The row's targets come from the list as it is now, so a slot past their end lands on the
    // last button; a row off screen gives none.
    const std::vector<FocusTarget> row = row_targets(*place->list, place->row);
    if (!row.empty()) return row.back();
  }
  return std::nullopt;
}

std::optional<FocusTarget> KeyFocus::first_target(const std::vector<FocusTarget>& targets) {
  for (const FocusTarget& target : targets)
    if (target.place.list) return target;
  if (targets.empty()) return std::nullopt;
  return targets.front();
}

std::optional<FocusTarget> KeyFocus::current(const Form& form) {
  if (!shown_) return std::nullopt;
  return resolve(form, focus_targets(form));
}

void KeyFocus::place(const Form& form, const FocusPlace& place) {
  if (FocusPlace* remembered = place_of(form)) {
    *remembered = place;
  } else {
    memory_.push_back({&form, place});
  }
}

void KeyFocus::focus(const Form& form, const FocusTarget& target) {
  shown_ = true;
  place(form, target.place);
  if (target.place.list) const_cast<VList*>(target.place.list)->scroll_into_view(target.place.row);
}

void KeyFocus::hide() {
  shown_ = false;
  show_own_mark(nullptr);
}

bool KeyFocus::on_key(Form& form, const KeyEvent& event, uint32_t now) {
  const std::optional<FocusDirection> direction = direction_of(event.key);
  const bool context = event.key == key::context_menu;
  // Only the arrows, Enter and the context key belong to the focus; any other key is handed back
  // untaken.
  if (!direction && !context && event.key != key::enter) return false;
  // Enter and the context key act on the first press only, while arrows move on every press,
  // repeats included.
  const bool down = event.pressed && event.first;
  if (!current(form)) {
    // The first key shows where the focus stands; it moves nothing yet.
    if (down) {
      const std::vector<FocusTarget> targets = focus_targets(form);
      std::optional<FocusTarget> target = resolve(form, targets);
      if (!target) target = first_target(targets);
      if (target) focus(form, *target);
    }
    return true;
  }
  if (direction) {
    if (event.pressed) move(form, *direction);
    return true;
  }
  if (down) {
    if (std::optional<FocusTarget> target = current(form)) press(form, *target, context, now);
  } else if (!event.pressed && held_ && !held_->context) {
    release(false);
  }
  return true;
}

bool KeyFocus::move(Form& form, FocusDirection direction) {
  const std::vector<FocusTarget> targets = focus_targets(form);
  const std::optional<FocusTarget> from = resolve(form, targets);
  if (!from) return false;
  // Inside a list, move_in_list goes first; only when it finds nothing does the search cover the
  // rest of the form.
  if (from->place.list && move_in_list(form, *from, direction)) return true;
  const std::optional<FocusTarget> next = nearest_target(targets, *from, direction, from->place.list);
  if (!next) return false;
  focus(form, *next);
  return true;
}

// Up and down go to the nearest button of the next row that has any; left
// and right go along the row and on to the next or the previous row at its
// ends, in reading order. Rows come into view on the way.
bool KeyFocus::move_in_list(Form& form, const FocusTarget& from, FocusDirection direction) {
  auto* list = const_cast<VList*>(from.place.list);
  const bool sideways = direction == FocusDirection::left || direction == FocusDirection::right;
  const int32_t step = direction == FocusDirection::up || direction == FocusDirection::left ? -1 : 1;
  Pick how = Pick::nearest;
  if (sideways) {
    // A whole-row target has no neighbours within its row, so a sideways move leaves the list
    // through nearest_target.
    if (from.place.slot < 0) return false;
    const std::vector<FocusTarget> row = row_targets(*list, from.place.row);
    const int32_t slot = from.place.slot + step;
    if (slot >= 0 && slot < static_cast<int32_t>(row.size())) {
      focus(form, row[static_cast<size_t>(slot)]);
      return true;
    }
    // Past the row's end, right goes on at the first target of the next row and left at the last
    // of the previous one.
    how = step < 0 ? Pick::last : Pick::first;
  }
  // Each row is scrolled in before its targets are asked for, since row_targets yields none for
  // rows off screen. Rows with no targets are passed over until one has some or the list ends.
  for (int32_t index = from.place.row + step; index >= 0 && index < list->count(); index += step) {
    list->scroll_into_view(index);
    const std::vector<FocusTarget> row = row_targets(*list, index);
    if (row.empty()) continue;
    focus(form, pick(row, how, from.centre().x));
    return true;
  }
  return false;
}

void KeyFocus::press(Form& form, const FocusTarget& target, bool context, uint32_t now) {
  // An earlier hold is cancelled first, so its up goes out before the new down.
  release(true);
  PointerEvent event;
  const Point centre = target.centre();
  event.x = centre.x;
  event.y = centre.y;
  event.time = now;
  event.pressed = 1;
  // The form's life is kept weakly so that release can tell whether the form still exists.
  held_ = Held{form.life(), &form, event, 0, context};
  form.on_pointer_button(event);
}

void KeyFocus::release(bool cancelled) {
  if (!held_) return;
  const Held held = *held_;
  held_.reset();
  // A form gone since the press gets no up.
  if (held.form_life.expired()) return;
  PointerEvent event = held.press;
  event.pressed = 0;
  event.cancelled = cancelled ? 1 : 0;
  // The up repeats the press's position and time, and is flagged cancelled for a hold that is
  // given up rather than released by the key.
  const_cast<Form*>(held.form)->on_pointer_button(event);
}

void KeyFocus::life_cycle(Form& form, double dt) {
  if (held_ && held_->context) {
    held_->seconds += dt;
    // The element's screen answered (a menu came up), or nothing will.
    if (held_->form != &form || held_->seconds > context_hold_seconds) release(true);
  }
  if (!shown_) return;
  const std::vector<FocusTarget> targets = focus_targets(form);
  std::optional<FocusTarget> target = resolve(form, targets);
  // Only a form with no remembered place gets the first target; a remembered place that resolves
  // to nothing shows no mark.
  if (!target && !place_of(form)) {
    // A form that came up by key shows the focus on its first target.
    target = first_target(targets);
    if (target) focus(form, *target);
  }
  show_own_mark(target ? target->element : nullptr);
}

void KeyFocus::show_own_mark(Node* element) {
  // Each mark is marked dirty only when its visibility actually changes; the old one is hidden
  // unless it is also the new one.
  Node* mark = element ? element->find_child(kOwnMark) : nullptr;
  Node* old = own_mark_.get();
  if (old && old != mark) {
    old->set_visible(false);
    old->mark_dirty_up();
  }
  if (mark && !mark->visible()) {
    mark->set_visible(true);
    mark->mark_dirty_up();
  }
  own_mark_ = ElementRef<Node>(mark);
}

void KeyFocus::draw(RenderSurface& surface, Form& form) {
  const std::optional<FocusTarget> target = current(form);
  // An element with its own "#focus" child shows that instead, so nothing is drawn over it.
  if (!target || target->element->find_child(kOwnMark)) return;
  const VList* list = target->place.list;
  // List targets are clipped to the list, so a row that is only partly in view is cut at the
  // list's edge.
  ClipScope clip(surface, list ? list->position() : form.position(), list ? list->size() : form.size());
  const Point at = target->position;
  const Point size = target->size;
  if (look_) {
    look_->set_x(at.x, size.x);
    look_->set_y(at.y, size.y);
    look_->paint(surface, at);
    return;
  }
  // Four bars w thick inside the target: top and bottom full width, sides between them, so a
  // target 40 high gets sides 40 - 4 = 36 high.
  const int32_t w = kFrameWidth;
  surface.fill(at, Point(size.x, w), kFrameColor);
  surface.fill(Point(at.x, at.y + size.y - w), Point(size.x, w), kFrameColor);
  surface.fill(Point(at.x, at.y + w), Point(w, size.y - 2 * w), kFrameColor);
  surface.fill(Point(at.x + size.x - w, at.y + w), Point(w, size.y - 2 * w), kFrameColor);
}
