/*
 * Lights one of the three "red" children under "dot0" to "dot2". light_dot looks them up on each
 * call and tolerates missing ones, while ActivityDots binds them once and then steps the lit dot
 * round.
 */
#include "launcher/activity_dots.h"

#include <string>

namespace {

// Takes a single digit, so index must be 0 to 9; the callers use 0 to 2.
std::u16string dot_name(int32_t index) { return u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + index)); }

}  // namespace

void light_dot(const Node& root, int32_t lit) {
  for (int32_t i = 0; i < 3; ++i) {
    const Node* dot = root.find_child(dot_name(i));
    Node* red = dot ? dot->find_child(u"red") : nullptr;
    // A red that is missing or already in the wanted state is skipped, so mark_dirty_up runs only
    // on a real change.
    if (!red || red->visible() == (i == lit)) continue;
    red->set_visible(i == lit);
    red->mark_dirty_up();
  }
}

void ActivityDots::bind(const Node& root) {
  for (int32_t i = 0; i < 3; ++i) {
    Node& dot = root.child(dot_name(i));
    reds_[static_cast<size_t>(i)] = ElementRef<Node>(&dot.child(u"red"));
    light(i, false);
  }
  // With lit_ at -1, the step below lights dot 0.
  lit_ = -1;
  step();
}

void ActivityDots::step() {
  if (lit_ >= 0 && lit_ <= 2) light(lit_, false);
  // The lit dot wraps: 2 goes to 0.
  lit_ = (lit_ + 1) % 3;
  light(lit_, true);
}

void ActivityDots::light(int32_t index, bool on) {
  if (Node* red = reds_[static_cast<size_t>(index)].get()) {
    red->set_visible(on);
    red->mark_dirty_up();
  }
}
