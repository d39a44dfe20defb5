/*
 * Binds a list row to the menu's entry at the row's index, building the row from the skin each
 * time it is bound.
 */
#include "widgets/menu_panel/menu_row.h"

#include "widgets/menu_panel/menu_panel.h"
#include "skin/properties.h"

void MenuRow::bind(VList&, bool) {
  const std::vector<MenuEntry>& entries = menu_.entries();
  if (index() < 0 || static_cast<size_t>(index()) >= entries.size()) return;
  const MenuEntry& entry = entries[static_cast<size_t>(index())];
  std::u16string record = entry.row.empty() ? menu_.row_record() : entry.row;
  // A disabled entry whose row record is R is looked up as RDisabled.
  if (!entry.enabled) record += u"Disabled";
  const Properties& skin = menu_.skin();
  if (!load_from_skin(skin, record)) throw skin::NodeNotFoundInSkin(record);
  set_text(u"#text", entry.text.empty() ? skin.translate(entry.key) : entry.text);
  show_child(u"separator", entry.separator);
  show_child(u"checked", entry.checked);
}

void MenuRow::show_child(std::u16string_view name, bool on) {
  Node* child = find_child(name);
  // Children that the record lacks are skipped.
  if (!child) return;
  child->set_geometry_listener(nullptr);
  child->set_visible(on);
}
