// The Today items in the registry: one key per item under TODAY_ITEMS_KEY.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ItemEntry {
  std::u16string name;     // the key's name
  std::u16string library;  // "DLL"; path macros allowed
  uint32_t order = 0;      // "Order"
};

// The items whose "Enabled" is not 0 and that name a library, by order and
// then by name.
std::vector<ItemEntry> enabled_items();
// Writes the item's key: "DLL" = library, "Enabled" = 1.
bool add_item(const std::u16string& name, const std::u16string& library);
