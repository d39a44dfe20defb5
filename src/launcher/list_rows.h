// The rows of the application list: each is built from its skin node when
// the list asks for it and binds its data through the main screen. Icon
// rows hold six icon slots ("icon0" to "icon5") and report presses and
// clicks of their icons to the screen.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/picture.h"
#include "widgets/vlist/vlist_row.h"
#include "launcher/list_layout.h"
#include "launcher/quick_buttons.h"
#include "catalogue/catalogue_item.h"
#include "widgets/button/button.h"
#include "widgets/progress/progress.h"

class MainScreen;

// The skin node each kind of row is built from.
const char16_t* row_node_name(RowKind kind);

class ListRow : public VListRow {
 public:
  ListRow(MainScreen& screen, RowKind kind) : screen_(screen), kind_(kind) {}

  void bind(VList& list, bool created) override;
  RowKind kind() const { return kind_; }
  // The quick buttons of a buttons row.
  QuickButtons& quick_buttons() { return quick_buttons_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(ListRow); }

  MainScreen& screen_;

 private:
  RowKind kind_;
  QuickButtons quick_buttons_;
};

class IconRow final : public ListRow, public ButtonListener, public GeometryListener {
 public:
  static constexpr int32_t slot_count = 6;

  explicit IconRow(MainScreen& screen) : ListRow(screen, RowKind::icons) {}

  // Finds the icons (throws skin::NodeNotFound for a missing one) and
  // keeps the first slot's picture as the row's default picture.
  void bind_slots();
  // Shows item in the slot with the count its program shows on its icon
  // (its "badge") and, while its program is starting, the icon's activity
  // mark ("starting"), or hides the slot (null).
  void show_item(int32_t slot, const CatalogueItem* item, int32_t badge = 0, bool starting = false);
  // Lights dot `lit` of the activity marks that show.
  void light_starting(int32_t lit);
  Button* icon(int32_t slot) const { return slots_[static_cast<size_t>(slot)].icon.get(); }
  // The slot's hold gauge ("long_wait"), if the skin has one.
  Progress* gauge(int32_t slot) const { return slots_[static_cast<size_t>(slot)].gauge.get(); }
  int32_t slot_of(const Button& button) const;

 protected:
  const std::type_info& quiet_class() const override { return typeid(IconRow); }

 private:
  struct Slot {
    ElementRef<Button> icon;
    ElementRef<Progress> gauge;
  };

  void on_click(Button& button, const ClickInfo& info) override;
  void on_press_changed(Button& button, const PressInfo& info) override;

  std::array<Slot, slot_count> slots_;
  Picture default_picture_;
};
