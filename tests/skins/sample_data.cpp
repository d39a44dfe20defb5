/*
 * Fills built skin forms with fixed sample content and serves the launcher's program list and
 * menus from it. SampleList keeps three sections (favourites, programs and settings) and lays them
 * out as one list: the quick-button row, then for each section a separator followed by its icon
 * rows, then the About row. create_item only hands the VList a SampleRow; when the list binds it,
 * the row loads the node row_node picks for its index, and fill_row writes the icons into it.
 * Element lookups go through child, which throws rather than returning null.
 */
#include "sample_data.h"

#include <algorithm>

#include "widgets/vlist/vlist_row.h"
#include "widgets/check_box/check_box.h"
#include "widgets/progress/progress.h"
#include "skin/skin_errors.h"

namespace {

// The number of icon elements in one Element4Icons row. icons_per_row never returns more, and
// fill_row walks all of them so that unused ones are hidden.
constexpr int32_t kSlots = 6;

SampleItem item(std::u16string name, bool running = false, bool favorite = false, bool uninstallable = false) {
  return SampleItem{std::move(name), running, favorite, uninstallable, false, 0};
}

// Widens each character of std::to_string, which yields only ASCII digits and a minus sign.
std::u16string digits(int32_t value) {
  std::u16string out;
  for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

Node& child(const Node& parent, std::u16string_view name) {
  Node* found = parent.find_child(name);
  if (!found) throw skin::NodeNotFound(parent.name(), std::u16string(name));
  return *found;
}

void set_caption(const Node& parent, std::u16string_view name, const std::u16string& text) {
  static_cast<Button&>(child(parent, name)).set_caption(text);
}

MenuEntry entry(std::u16string key, std::u16string row = u"") {
  MenuEntry e;
  e.key = std::move(key);
  e.row = std::move(row);
  return e;
}

class SampleRow : public VListRow {
 public:
  // Keeps references only, so the skin and the list must outlive the row.
  SampleRow(Properties& skin, const SampleList& list) : skin_(skin), list_(list) {}

  // The node is chosen by the row's index at bind time. A node the skin lacks throws
  // skin::NodeNotFoundInSkin before any filling.
  void bind(VList&, bool) override {
    const std::u16string node = list_.row_node(index());
    if (!load_from_skin(skin_, node)) throw skin::NodeNotFoundInSkin(node);
    list_.fill_row(*this, index());
  }

 private:
  Properties& skin_;
  const SampleList& list_;
};

}  // namespace

int32_t icons_per_row(int32_t client_width, bool high_density) {
  const int32_t width = high_density ? client_width / 2 : client_width;
  // A width of 240 gives (240-8)/58 = 4 icons, and 800 gives 13, clamped to 6. A high-density 480
  // is counted as 240, so it also gives 4.
  return std::clamp((width - 8) / 58, 1, kSlots);
}

void show_counts(Node& block, const std::array<int32_t, 4>& counts) {
  for (size_t i = 0; i < counts.size(); ++i) {
    Node& indicator = child(child(block, u"button" + digits(static_cast<int32_t>(i))), u"indicator");
    // Hidden when the count is zero, but the text is written either way.
    indicator.set_visible(counts[i] != 0);
    indicator.set_text(u"text", digits(counts[i]));
  }
}

void fill_main_screen(Node& main) {
  set_caption(main, u"time2", u"12:45");
  set_caption(main, u"operator", u"Northwind");
  static_cast<Progress&>(child(main, u"battery")).set_value(0.7);
  static_cast<Progress&>(child(main, u"signal_strength")).set_value(0.75);
  static_cast<CheckBox&>(child(main, u"btnProfiles")).set_state(0, false);
  Node& locking = child(main, u"locking");
  locking.set_text(u"date", u"Friday, 13 December");
  locking.set_text(u"time", u"12:45");
  show_counts(child(main, u"locked"), kSampleCounts);
}

// per_row must be at least 1, since rows divides by it; icons_per_row guarantees that.
SampleList::SampleList(Properties& skin, int32_t per_row) : skin_(skin), per_row_(per_row) {
  // Six favourites: the first row is full whatever the screen's width.
  favorites_ = {item(u"Phone", true, true),
                item(u"Messaging and Video Calls", false, true),
                item(u"Calendar", false, true),
                item(u"Power", false, true),  item(u"Camera", false, true),    item(u"Notes", true, true)};
  // Marks Power as a settings applet and gives Messaging a badge of 2, neither of which item can
  // set.
  favorites_[3].setting = true;
  favorites_[1].badge = 2;
  programs_ = {item(u"Browser", true, false, true), item(u"Calculator"), item(u"Calendar", false, true),
               item(u"Camera"), item(u"Contacts"), item(u"Files"), item(u"Music Player", false, false, true),
               item(u"Notes", true), item(u"Phone", true, true), item(u"Pictures & Videos"),
               item(u"Voice Recorder", false, false, true), item(u"Vantoro", true)};
  settings_ = {item(u"Clock & Alarms"), item(u"Display"), item(u"Phone"), item(u"Power", false, true),
               item(u"Sounds"), item(u"Wireless")};
}

int32_t SampleList::rows(const std::vector<SampleItem>& items) const {
  // Ceiling division: 6 items at 4 per row take (6+3)/4 = 2 rows, and an empty section takes none.
  return (static_cast<int32_t>(items.size()) + per_row_ - 1) / per_row_;
}

// Five single rows sit beside the icon rows: the quick buttons, three separators and About. At 4
// per row that makes 2+3+2+5 = 12 rows.
int32_t SampleList::row_count() const { return rows(favorites_) + rows(programs_) + rows(settings_) + 5; }

std::u16string SampleList::row_node(int32_t index) const {
  // At 4 per row, f=2, a=3 and s=2. Row 0 holds the buttons, 1 a separator, 2-3 favourites, 4 a
  // separator, 5-7 programs, 8 a separator, 9-10 settings and 11 About. Every index not matched
  // here is an icon row.
  const int32_t f = rows(favorites_), a = rows(programs_), s = rows(settings_);
  if (index == 0) return u"Element4Buttons";
  if (index == 1) return u"ElementSeparatorFavs";
  if (index == f + 2) return u"ElementSeparatorApps";
  if (index == f + a + 3) return u"ElementSeparatorSettings";
  if (index == f + a + s + 4) return u"ElementAbout";
  return u"Element4Icons";
}

// Gives the section an icon row belongs to and sets first to that section's first row index. With
// f=2 and a=3, favourites start at 2, programs at 5 and settings at 9.
const std::vector<SampleItem>* SampleList::section(int32_t index, int32_t& first) const {
  const int32_t f = rows(favorites_), a = rows(programs_);
  if (index < f + 2) {
    first = 2;
    return &favorites_;
  }
  if (index < f + a + 3) {
    first = f + 3;
    return &programs_;
  }
  first = f + a + 4;
  return &settings_;
}

void SampleList::fill_row(Node& row, int32_t index) const {
  const std::u16string node = row_node(index);
  if (node == u"Element4Buttons") show_counts(row, kSampleCounts);
  if (node != u"Element4Icons") return;
  int32_t first = 0;
  const std::vector<SampleItem>& items = *section(index, first);
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    Node& icon = child(row, u"icon" + digits(slot));
    // The item's place within its section. At 4 per row, row 3 slot 1 is (3-2)*4+1 = 5, the sixth
    // favourite; slot 2 gives 6, past the end, so it is hidden. Slots at or past per_row also stay
    // hidden, since their items fall on the next row.
    const size_t at = static_cast<size_t>((index - first) * per_row_ + slot);
    const bool shown = slot < per_row_ && at < items.size();
    icon.set_visible(shown);
    if (!shown) continue;
    const SampleItem& sample = items[at];
    icon.set_text(u"text", sample.name);
    child(icon, u"running").set_visible(sample.running);
    child(icon, u"favorite").set_visible(sample.favorite);
    child(icon, u"uninstallable").set_visible(sample.uninstallable);
    child(icon, u"setting").set_visible(sample.setting);
    static_cast<Progress&>(child(icon, u"long_wait")).set_value(0);
    Node& badge = child(icon, u"badge");
    badge.set_visible(sample.badge != 0);
    badge.set_text(u"text", digits(sample.badge));
  }
}

std::unique_ptr<VListRow> SampleList::create_item(VList&, int32_t index) {
  if (index < 0 || index >= row_count()) return nullptr;
  return std::make_unique<SampleRow>(skin_, *this);
}

void SampleMenus::get_entries(uint32_t, const std::u16string& key, std::u16string& caption,
                              std::vector<MenuEntry>& entries) {
  // Every page ends with this same Cancel entry, drawn with the MenuElementCancel row.
  const MenuEntry cancel = entry(u"Cancel", u"MenuElementCancel");
  // context is ignored, and a key not listed here leaves caption and entries untouched.
  if (key == u"MainMenu") {
    entries = {entry(u"About"), entry(u"Help"), entry(u"Settings"), entry(u"Exit"), cancel};
  } else if (key == u"ProfilesMenu") {
    entries = {entry(u"ProfileRing", u"MenuElementRing"), entry(u"ProfileVibrate", u"MenuElementVibrate"),
               entry(u"ProfileSilent", u"MenuElementSilent"), cancel};
  } else if (key == u"AppMenu") {
    caption = u"Calculator";
    entries = {entry(u"AppSwitch"), entry(u"AppFavoritesAdd"), entry(u"AppClose"), entry(u"AppUninstall"), cancel};
  } else if (key == u"Language") {
    MenuEntry english = entry(u"Language#english");
    english.text = u"english";
    english.checked = true;
    MenuEntry russian = entry(u"Language#russian");
    russian.text = u"russian";
    MenuEntry off = entry(u"RebuildList");
    off.enabled = false;
    entries = {english, russian, off, cancel};
  } else if (key == u"Exit") {
    caption = skin_.translate(u"ExitCaption");
    entries = {entry(u"ReallyExit", u"MenuElementRed"), cancel};
  }
}
