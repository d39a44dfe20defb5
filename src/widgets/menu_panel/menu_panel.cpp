/*
 * Shows a pop-up menu one page at a time. open asks the provider for a key's entries and swaps
 * them into entries_, then either refreshes the existing rows or rebuilds the list and shows the
 * panel. The virtual list calls create_item, row_takes_focus and item_clicked back here, and a
 * clicked entry reopens the menu with its own key. close, the Back key and a press outside the
 * panel all empty entries_ and take the form off the host. reload_skin, which the constructor
 * runs, binds panel_ and vlist_, and every other method relies on them.
 */
#include "widgets/menu_panel/menu_panel.h"

#include <algorithm>
#include <utility>

#include "input/key_names.h"
#include "widgets/menu_panel/menu_row.h"
#include "widgets/text/text.h"

namespace {

// Compares keys only, in order. Lists of different lengths never match, so a change of text or
// flags alone still counts as the same page.
bool same_keys(const std::vector<MenuEntry>& a, const std::vector<MenuEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const MenuEntry& x, const MenuEntry& y) { return x.key == y.key; });
}

}  // namespace

MenuPanel::MenuPanel(FormHost& host, uint32_t context, Properties& skin, MenuProvider& provider,
                     std::u16string record, std::u16string row_record)
    : ReloadListener(skin),
      skin_(skin),
      context_(context),
      record_(std::move(record)),
      row_record_(std::move(row_record)),
      provider_(provider) {
  set_host(&host);
  reload_skin(skin);
}

MenuPanel::~MenuPanel() {
  host()->remove_form(*this);
  // The rows refer to this menu: they go while it is whole.
  clear_children();
}

void MenuPanel::reload_skin(Properties& skin) {
  load_from_skin(skin, record_);
  panel_ = &child(u"panel");
  panel_->set_geometry_listener(nullptr);
  caption_ = dynamic_cast<Text*>(find_child(u"caption"));
  if (caption_) caption_->set_geometry_listener(nullptr);
  vlist_ = &child_as<VList>(u"vlist");
  // From here on, the list asks this menu for its rows and clicks.
  vlist_->set_source(this);
}

void MenuPanel::open(const std::u16string& key, const std::u16string& caption_text, bool push) {
  std::u16string caption = caption_text.empty() ? skin_.translate(key) : caption_text;
  std::vector<MenuEntry> entries;
  provider_.get_entries(context_, key, caption, entries);
  // The provider is asked before any state changes. old keeps the previous page for the comparison
  // below.
  const std::vector<MenuEntry> old = std::exchange(entries_, std::move(entries));
  // Example: keys {a, b} answered again with b now disabled only refresh rows 0 and 1. Keys {a,
  // c}, or any pushed open, rebuild the list.
  const bool unchanged = !push && !entries_.empty() && same_keys(entries_, old);
  if (caption_) caption_->assign_text(caption);
  const int32_t count = static_cast<int32_t>(entries_.size());
  if (unchanged) {
    // Refreshing lets each row bind again and read its entry's new text and flags.
    for (int32_t i = 0; i < count; ++i) vlist_->refresh(i);
    return;
  }
  panel_->set_visible(false);
  vlist_->reset(count);
  // An empty page leaves the panel hidden and the list empty, and takes the form off the host.
  if (entries_.empty()) {
    host()->remove_form(*this);
    return;
  }
  if (push) {
    host()->push_form(*this, true);
  } else {
    const DisplayInfo client = host()->client_info();
    set_x(0, client.client_width);
    set_y(0, client.client_height);
  }
  panel_->show(true);
}

void MenuPanel::close() {
  entries_.clear();
  panel_->set_visible(false);
  vlist_->reset(0);
  host()->remove_form(*this);
}

bool MenuPanel::on_key(const KeyEvent& event) {
  if (Form::on_key(event)) return true;
  if (event.key != key::backspace) return false;
  // The menu closes only on a press with first set, but every backspace event is consumed.
  if (event.pressed && event.first) close();
  return true;
}

bool MenuPanel::on_pointer_button(const PointerEvent& event) {
  // A press counts as outside only when it is not cancelled, nothing holds the capture and the
  // point misses the panel.
  const bool outside = event.pressed && !event.cancelled && captured().empty() &&
                       !panel_->contains(Point(event.x, event.y));
  if (!outside) return Form::on_pointer_button(event);
  close();
  return true;
}

void MenuPanel::item_clicked(VList&, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  // Copied because open replaces entries_, which would leave a reference dangling.
  const MenuEntry entry = entries_[static_cast<size_t>(index)];
  if (entry.enabled) open(entry.key, entry.text, false);
}

std::unique_ptr<VListRow> MenuPanel::create_item(VList&, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  return std::make_unique<MenuRow>(*this);
}

bool MenuPanel::row_takes_focus(const VList&, int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[static_cast<size_t>(index)].enabled;
}
