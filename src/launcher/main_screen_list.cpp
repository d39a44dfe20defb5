// The application list of the main screen: its rows, their data, and the
// icons' press, hold and click.
#include "app/application.h"
#include "launcher/main_screen.h"
#include "catalogue/launch.h"
#include "skin/skin_errors.h"

namespace {

// The launcher's own entry: tapping it does nothing.
constexpr char16_t kLauncherName[] = u"Vantoro";

}  // namespace

// While searching, row 0 is the search row and every later row is an icons row; otherwise the
// sections decide each row's kind.
RowKind MainScreen::row_kind(int32_t index) const {
  if (searching_) return index == 0 ? RowKind::search : RowKind::icons;
  return place_of_row(sections_, index).kind;
}

// Returns null for an index outside the current row count. Otherwise it loads the kind's skin node
// into a new row and wires it by kind, throwing NodeNotFoundInSkin when the skin lacks that node.
std::unique_ptr<VListRow> MainScreen::create_item(VList&, int32_t index) {
  if (index < 0 || index >= row_count()) return nullptr;
  const RowKind kind = row_kind(index);
  std::unique_ptr<ListRow> row;
  if (kind == RowKind::icons) {
    row = std::make_unique<IconRow>(*this);
  } else {
    row = std::make_unique<ListRow>(*this, kind);
  }
  const char16_t* node = row_node_name(kind);
  if (!row->load_from_skin(skin_, node)) throw skin::NodeNotFoundInSkin(node);
  switch (kind) {
    case RowKind::icons: static_cast<IconRow&>(*row).bind_slots(); break;
    case RowKind::buttons:
      row->quick_buttons().bind(*row, this, [this](int32_t button) { run_quick_program(button); });
      break;
    case RowKind::about: bind_button(*row, u"btnMenu", *this).set_on_click([this] { open_menu(u"MainMenu"); }); break;
    case RowKind::search: bind_search_row(*row); break;
    default: break;
  }
  return row;
}

void MainScreen::item_clicked(VList&, int32_t) {}

// The created flag is ignored, so a row is filled the same way whether it is new or reused.
void MainScreen::bind_row(ListRow& row, bool) {
  switch (row.kind()) {
    case RowKind::buttons: row.quick_buttons().update(); break;
    case RowKind::icons: bind_icon_row(static_cast<IconRow&>(row)); break;
    case RowKind::search: show_search_row(row); break;
    default: break;
  }
}

// Each of the IconRow::slot_count slots is filled. A slot with no item gets null, a zero badge and
// no starting mark.
void MainScreen::bind_icon_row(IconRow& row) {
  for (int32_t slot = 0; slot < IconRow::slot_count; ++slot) {
    const CatalogueItem* item = item_in_row(row.index(), slot);
    row.show_item(slot, item, item ? badges_.count_for(item->path) : 0, item && starts_.starting(item->path));
  }
}

// Slots at or past per_row_ are empty. The item index counts whole rows of the section before the
// slot: with per_row_ 4, row_in_section 2 and slot 1, it is 2*4+1 = 9.
const CatalogueItem* MainScreen::item_in_row(int32_t row, int32_t slot) const {
  if (slot < 0 || slot >= per_row_) return nullptr;
  if (searching_) return search_result(row, slot);
  const RowPlace place = place_of_row(sections_, row);
  if (place.kind != RowKind::icons) return nullptr;
  const size_t index = static_cast<size_t>(place.row_in_section) * static_cast<size_t>(per_row_) + static_cast<size_t>(slot);
  return item_at(place.section, index);
}

// A release ends the hold only for the icon being held. A press copies the item into selected_ and
// starts the hold time from zero.
void MainScreen::icon_press_changed(IconRow& row, int32_t slot, Button& icon) {
  if (!icon.pressed()) {
    if (held_icon_.get() == &icon) release_hold();
    return;
  }
  const CatalogueItem* item = item_in_row(row.index(), slot);
  if (!item) return;
  selected_ = *item;
  held_icon_ = ElementRef<Button>(&icon);
  held_gauge_ = ElementRef<Progress>(row.gauge(slot));
  hold_time_ = 0;
}

// The launcher's own entry is skipped, so tapping it starts nothing.
void MainScreen::icon_clicked(IconRow& row, int32_t slot) {
  const CatalogueItem* item = item_in_row(row.index(), slot);
  if (!item || item->name == kLauncherName) return;
  run_item(*item);
}
