/*
 * Implements the root node of a screen and its input routing. Interactive elements register in
 * interactive_, and those that receive a press are kept in captured_ until the release. Every
 * dispatch first snapshots its target list with weak lives through watch_all, because any handler
 * may destroy elements or the form; the form's own life is checked before each call and after it.
 * Presses are hit-tested in list order, releases and moves go to the captured elements, and keys
 * and text go to the first active element that handles them.
 */
#include "skin/form.h"

#include <algorithm>
#include <utility>

#include "skin/properties.h"

namespace {

// Elements are called one at a time; any call may destroy elements (a click
// that rebuilds the screen) or the form itself, so each one's life is checked
// before it is called and the form's after.
struct Watched {
  Node* element;
  std::weak_ptr<const void> life;
};

// A copy, so handlers that add or remove elements cannot disturb the loop over it.
std::vector<Watched> watch_all(const std::vector<Node*>& elements) {
  std::vector<Watched> watched;
  watched.reserve(elements.size());
  for (Node* element : elements) watched.push_back({element, element->life()});
  return watched;
}

Point point_of(const PointerEvent& event) { return Point(event.x, event.y); }

}  // namespace

Form::Form() : Node(FormRoot{}, this) {}

Form::~Form() {
  // Cleared first, so the children that remove themselves during clear_children find nothing left
  // to erase.
  captured_.clear();
  interactive_.clear();
  // While the Form part is still alive: interactive children leave its lists.
  clear_children();
}

bool Form::load_from_skin(const Properties& skin, std::u16string_view name) {
  // The record is looked up before anything changes, so a missing name leaves the form as it was.
  const std::optional<NodeRecord> record = skin.find_named_node(name);
  if (!record) return false;
  // Dropping the captured elements keeps a later release from reaching elements that are about to
  // be destroyed.
  captured_.clear();
  clear_children();
  load(skin, *record);
  mark_stale_up();
  return true;
}

void Form::set_visible(bool on) {
  Node::set_visible(on);
  if (!on) cancel_captured();
}

void Form::cancel_captured() {
  // The cancelled release carries the point -1,-1.
  PointerEvent cancel;
  cancel.x = -1;
  cancel.y = -1;
  cancel.cancelled = 1;
  const std::vector<Watched> held = watch_all(captured_);
  // Cleared before the calls, so the elements see no capture while they handle the cancel.
  captured_.clear();
  const auto self = life();
  for (const Watched& element : held) {
    if (self.expired()) return;
    if (!element.life.expired()) element.element->on_pointer_button(cancel);
  }
}

bool Form::on_pointer_button(const PointerEvent& event) {
  const auto self = life();
  if (!captured_.empty()) {
    // While a press is held, further presses are swallowed and reported as handled.
    if (event.pressed) return true;  // a second press while one is held
    const std::vector<Watched> held = watch_all(captured_);
    captured_.clear();
    for (const Watched& element : held) {
      if (self.expired()) return false;
      // An element that became inactive while held does not get the release.
      if (!element.life.expired() && element.element->active()) element.element->on_pointer_button(event);
    }
    // True only if some handler led to a new capture during the releases.
    return !self.expired() && !captured_.empty();
  }
  if (!event.pressed) return false;
  for (const Watched& element : watch_all(interactive_)) {
    if (self.expired()) return false;
    if (element.life.expired()) continue;
    Node* node = element.element;
    if (!node->contains(point_of(event)) || !node->active()) continue;
    const bool taken = node->on_pointer_button(event);
    if (self.expired()) return false;
    // An element that gets the press is captured whether or not it takes it, and taking it stops
    // the walk. For example, if A returns false and B returns true, both are captured.
    if (!element.life.expired()) captured_.push_back(node);
    if (taken) break;
  }
  return !captured_.empty();
}

void Form::on_pointer_move(const PointerEvent& event) {
  const auto self = life();
  if (!captured_.empty()) {
    const std::vector<Watched> held = watch_all(captured_);
    for (const Watched& element : held) {
      if (self.expired()) return;
      if (!element.life.expired() && element.element->active()) element.element->on_pointer_move(event);
    }
    if (self.expired()) return;
    // Keep only those still alive and active afterwards.
    std::vector<Node*> kept;
    // Keeps only held elements that are alive, active and still captured, since a handler may have
    // removed some through remove_interactive.
    for (const Watched& element : held) {
      if (element.life.expired() || !element.element->active()) continue;
      if (std::find(captured_.begin(), captured_.end(), element.element) != captured_.end()) {
        kept.push_back(element.element);
      }
    }
    captured_ = std::move(kept);
  }
  // Hover moves reach every active element under the pointer, but only when nothing is captured.
  if (!captured_.empty()) return;
  for (const Watched& element : watch_all(interactive_)) {
    if (self.expired()) return;
    if (element.life.expired()) continue;
    if (element.element->contains(point_of(event)) && element.element->active()) {
      element.element->on_pointer_move(event);
    }
  }
}

bool Form::on_key(const KeyEvent& event) {
  const auto self = life();
  for (const Watched& element : watch_all(interactive_)) {
    // A destroyed form counts as handled, so the caller stops routing the event.
    if (self.expired()) return true;
    if (!element.life.expired() && element.element->active() && element.element->on_key(event)) return true;
  }
  return false;
}

bool Form::on_char(std::u16string_view text) {
  const auto self = life();
  for (const Watched& element : watch_all(interactive_)) {
    if (self.expired()) return true;
    if (!element.life.expired() && element.element->active() && element.element->on_char(text)) return true;
  }
  return false;
}

void Form::add_interactive(Node* element) { interactive_.push_back(element); }

void Form::remove_interactive(Node* element) {
  // Leaving both lists means a destroyed element never receives the release.
  std::erase(interactive_, element);
  std::erase(captured_, element);
}

void Form::move_interactive_to_end(Node* element) {
  // Only registered elements move; the last one is tried last for presses, keys and text.
  if (std::find(interactive_.begin(), interactive_.end(), element) == interactive_.end()) return;
  std::erase(interactive_, element);
  interactive_.push_back(element);
}
