/*
 * Turns one registry entry into a loaded Today item. make_item_record fills a zeroed record, and
 * load_item opens the entry's library, finds its entry point and passes it that record with the
 * host's parent window. The item is kept only when the returned window passes valid_window. The
 * library handle is stored in both hinstDLL and HostItem::library, and unload_item sends
 * TODAY_DESTROY before dlclose so the item's code is still loaded while it handles the message.
 */
#include "item_library.h"

#include <dlfcn.h>

#include <algorithm>

#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"

namespace {

// The host calls proc on every message, so a window needs a procedure, an exact version and a
// declared size covering the struct.
bool valid_window(const TodayWindow* window) {
  return window && window->cbSize >= sizeof(TodayWindow) && window->version == TODAY_ITEM_VERSION && window->proc;
}

}  // namespace

TodayListItem make_item_record(const std::u16string& name, uint32_t order) {
  TodayListItem record{};
  record.cbSize = sizeof(TodayListItem);
  record.version = TODAY_ITEM_VERSION;
  // One unit is left for the terminator, which the zeroed record supplies; with room for 32, a
  // 40-unit name keeps its first 31.
  const size_t length = std::min(name.size(), size_t{TODAY_ITEM_NAME_CHARS - 1});
  std::copy_n(name.begin(), length, record.szName);
  record.dwOrder = order;
  record.fEnabled = 1;
  return record;
}

std::unique_ptr<HostItem> load_item(const ItemEntry& entry, TodayWindow* parent) {
  const std::string path = to_utf8(expand_path(entry.library));
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    log() << "Today item " << entry.name << ": cannot load " << path << ": " << dlerror() << "\n";
    return nullptr;
  }
  auto entry_point = reinterpret_cast<TodayInitializeCustomItem>(dlsym(library, TODAY_ITEM_ENTRY));
  if (!entry_point) {
    log() << "Today item " << entry.name << ": " << path << " has no " << TODAY_ITEM_ENTRY << "\n";
    dlclose(library);
    return nullptr;
  }
  auto item = std::make_unique<HostItem>();
  item->record = make_item_record(entry.name, entry.order);
  item->record.hinstDLL = library;
  item->library = library;
  // The record sits inside the heap-allocated HostItem, so its address survives the move into the
  // host's list.
  TodayWindow* window = entry_point(&item->record, parent);
  if (!valid_window(window)) {
    log() << "Today item " << entry.name << ": no window" << (window ? " of this version" : "") << "\n";
    dlclose(library);
    return nullptr;
  }
  item->record.hwndCustom = window;
  return item;
}

void unload_item(HostItem& item) {
  if (TodayWindow* window = item.window()) window->proc(window, TODAY_DESTROY, 0, 0);
  item.record.hwndCustom = nullptr;
  if (item.library) dlclose(item.library);
  item.library = nullptr;
}
