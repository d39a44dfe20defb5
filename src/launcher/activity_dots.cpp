#include "launcher/activity_dots.h"

#include <string>

void ActivityDots::bind(const Node& root) {
  for (int32_t i = 0; i < 3; ++i) {
    Node& dot = root.child(u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    reds_[static_cast<size_t>(i)] = ElementRef<Node>(&dot.child(u"red"));
    light(i, false);
  }
  lit_ = -1;
  step();
}

void ActivityDots::step() {
  if (lit_ >= 0 && lit_ <= 2) light(lit_, false);
  lit_ = (lit_ + 1) % 3;
  light(lit_, true);
}

void ActivityDots::light(int32_t index, bool on) {
  if (Node* red = reds_[static_cast<size_t>(index)].get()) {
    red->set_visible(on);
    red->mark_dirty_up();
  }
}
