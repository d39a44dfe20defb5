// Loading an item's library and asking it for the item's window.
#pragma once
#include <memory>
#include <string>

#include "host_item.h"
#include "item_registry.h"

// Loads the library, checks its export and calls it with a fresh record and
// `parent`; null (with a log line) when the library does not load, has no
// export, or gives no window or a window of another version. A library that
// gives no window is unloaded again.
std::unique_ptr<HostItem> load_item(const ItemEntry& entry, TodayWindow* parent);

// Tells the item's window that it is gone and unloads the library.
void unload_item(HostItem& item);
