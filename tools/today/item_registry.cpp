/*
 * Reads and writes the Today item keys: enabled_items filters and orders them for loading, and
 * add_item backs --add.
 */
#include "item_registry.h"

#include <algorithm>

#include "platform/registry.h"
#include "today/today_item.h"

std::vector<ItemEntry> enabled_items() {
  std::vector<ItemEntry> items;
  for (const std::u16string& name : enum_subkeys(TODAY_ITEMS_KEY)) {
    const std::u16string key = TODAY_ITEMS_KEY + name;
    uint32_t enabled = 0;
    ItemEntry entry{name, {}, 0};
    // Keys without a nonzero Enabled or a non-empty DLL are skipped, and an unreadable Order
    // leaves 0.
    if (!read_dword(key, u"Enabled", enabled) || enabled == 0) continue;
    if (!read_string(key, u"DLL", entry.library) || entry.library.empty()) continue;
    read_dword(key, u"Order", entry.order);
    items.push_back(std::move(entry));
  }
  // Equal orders keep enumeration order.
  std::stable_sort(items.begin(), items.end(),
                   [](const ItemEntry& a, const ItemEntry& b) { return a.order < b.order; });
  return items;
}

bool add_item(const std::u16string& name, const std::u16string& library) {
  const std::u16string key = TODAY_ITEMS_KEY + name;
  return write_string(key, u"DLL", library) && write_dword(key, u"Enabled", 1);
}
