// The library's one export: the Today host calls it to get the item's window.
#include <exception>

#include "base/log.h"
#include "platform/registry.h"
#include "today/module_path.h"
#include "today/today_item.h"
#include "today/today_plugin.h"

namespace {

bool valid_item(const TodayListItem* item) {
  return item && item->cbSize >= sizeof(TodayListItem) && item->version == TODAY_ITEM_VERSION;
}

bool valid_window(const TodayWindow* window) {
  return window && window->cbSize >= sizeof(TodayWindow) && window->version == TODAY_ITEM_VERSION && window->proc;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TodayWindow* InitializeCustomItem(TodayListItem* item,
                                                                                    TodayWindow* parent) {
  // Nothing may unwind into the host, which is not C++.
  try {
    static const bool module_known = use_library_as_module();
    (void)module_known;
    set_log_switch(&log_switch_in_registry);
    log() << "InitializeCustomItem2\n";
    if (!valid_item(item) || !valid_window(parent)) {
      log() << "InitializeCustomItem: the host's records are of another version\n";
      return nullptr;
    }
    TodayWindow* window = TodayPlugin::initialize(*item, parent, u"VantoroToday",
                                                  u"%program_files%/ORBA/Vantoro/skins/bin/today.skin", u"",
                                                  u"Vantoro");
    log() << "InitializeCustomItem4\n";
    return window;
  } catch (const std::exception& error) {
    log() << "InitializeCustomItem: " << error.what() << "\n";
    log().flush();
    return nullptr;
  }
}
