/*
 * Builds the list's rows from skin nodes. Each row kind has the name of its node, and binding a
 * row's data is left to MainScreen. An icon row finds its six icon buttons and optional gauges,
 * fills them from catalogue items, and turns its buttons' clicks and press changes into slot
 * numbers for the screen.
 */
#include "launcher/list_rows.h"

#include <string>

#include "launcher/activity_dots.h"
#include "launcher/element_text.h"
#include "launcher/main_screen.h"
#include "widgets/image/image.h"

namespace {

constexpr char16_t kControlPanel[] = u"%windows%/ctlpnl.exe";

// Adds the slot to the character '0', so only slots 0 to 9 give a digit; slot 3 gives "icon3".
std::u16string icon_name(int32_t slot) { return u"icon" + std::u16string(1, static_cast<char16_t>(u'0' + slot)); }

// A skin that lacks the child simply has nothing to show or hide.
void show_child(Node& parent, std::u16string_view name, bool on) {
  if (Node* element = parent.find_child(name)) element->set_visible(on);
}

}  // namespace

const char16_t* row_node_name(RowKind kind) {
  switch (kind) {
    case RowKind::buttons: return u"Element4Buttons";
    case RowKind::separator_favorites: return u"ElementSeparatorFavs";
    case RowKind::separator_applications: return u"ElementSeparatorApps";
    case RowKind::separator_settings: return u"ElementSeparatorSettings";
    case RowKind::icons: return u"Element4Icons";
    case RowKind::about: return u"ElementAbout";
    case RowKind::search: return u"ElementSearch";
  }
  return u"";
}

void ListRow::bind(VList&, bool created) { screen_.bind_row(*this, created); }

void IconRow::bind_slots() {
  for (int32_t slot = 0; slot < slot_count; ++slot) {
    Button& icon = child_as<Button>(icon_name(slot));
    // The row listens to its own icons, so on_click and on_press_changed below receive them and
    // look up the slot.
    icon.set_listener(this);
    icon.set_geometry_listener(this);
    Slot& bound = slots_[static_cast<size_t>(slot)];
    bound.icon = ElementRef<Button>(&icon);
    bound.gauge = ElementRef<Progress>(dynamic_cast<Progress*>(icon.find_child(u"long_wait")));
    if (Progress* gauge = bound.gauge.get()) gauge->set_value(0);
  }
  // Taken before any item is shown, so it is the skin's own picture, which show_item gives back to
  // items without an icon.
  if (auto* image = dynamic_cast<Image*>(icon(0)->find_child(u"image"))) default_picture_ = image->picture();
}

void IconRow::show_item(int32_t slot, const CatalogueItem* item, int32_t badge, bool starting) {
  Button* button = icon(slot);
  if (!button) return;
  // Visibility is set before the null check, so an empty slot, such as the end of a section's last
  // row, is hidden.
  button->set_visible(item != nullptr);
  if (!item) return;
  if (Node* text = button->find_child(u"text")) show_text(*text, shown_name(item->name));
  show_child(*button, u"running", item->running());
  show_child(*button, u"favorite", item->favorite != 0);
  show_child(*button, u"uninstallable", item->uninstallable());
  // The settings mark shows only for a favourite whose path is the control panel itself.
  show_child(*button, u"setting", item->favorite != 0 && item->path == kControlPanel);
  show_child(*button, u"starting", starting);
  if (Node* counter = button->find_child(u"badge")) show_count(*counter, badge);
  if (auto* image = dynamic_cast<Image*>(button->find_child(u"image"))) {
    image->set_picture(item->icon.empty() ? default_picture_ : item->icon.picture());
  }
}

void IconRow::light_starting(int32_t lit) {
  for (int32_t slot = 0; slot < slot_count; ++slot) {
    const Button* button = icon(slot);
    const Node* mark = button ? button->find_child(u"starting") : nullptr;
    if (mark && mark->shown()) light_dot(*mark, lit);
  }
}

int32_t IconRow::slot_of(const Button& button) const {
  for (int32_t slot = 0; slot < slot_count; ++slot) {
    // Compared by address; -1 for a button that is not one of this row's icons, which both
    // handlers then ignore.
    if (icon(slot) == &button) return slot;
  }
  return -1;
}

void IconRow::on_click(Button& button, const ClickInfo&) {
  if (const int32_t slot = slot_of(button); slot >= 0) screen_.icon_clicked(*this, slot);
}

void IconRow::on_press_changed(Button& button, const PressInfo&) {
  if (const int32_t slot = slot_of(button); slot >= 0) screen_.icon_press_changed(*this, slot, button);
}
