// desktop.cpl: every settings panel of the desktop (the desktop entries of
// the Settings category) as an applet.
#include <cstdio>
#include <memory>

#include "applet_icons.h"
#include "base/utf.h"
#include "settings_panels.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

std::unique_ptr<std::vector<platform::DesktopEntry>> panels;

const platform::DesktopEntry* panel(intptr_t number) {
  if (!panels || number < 0 || static_cast<size_t>(number) >= panels->size()) return nullptr;
  return &(*panels)[static_cast<size_t>(number)];
}

int32_t inquire(intptr_t number, NewCplInfo* info) {
  const platform::DesktopEntry* entry = panel(number);
  if (!entry || !info || info->size != sizeof(NewCplInfo)) return 1;
  copy_text(entry->name, info->name, std::size(info->name));
  copy_text(entry->comment, info->info, std::size(info->info));
  info->data = number;
  info->icon = keep_icon(applet_icon({entry->icon, "preferences-system"}, DrawnIcon::panel,
                                     static_cast<int32_t>(info->icon_size)));
  return 0;
}

int32_t open_panel(intptr_t number) {
  const platform::DesktopEntry* entry = panel(number);
  if (!entry) {
    fprintf(stderr, "desktop.cpl: there is no settings panel number %ld\n", static_cast<long>(number));
    return 1;
  }
  return start_panel("desktop.cpl", *entry);
}

}  // namespace

extern "C" {

CPL_EXPORT int32_t CPlApplet(void*, uint32_t message, intptr_t param1, intptr_t param2) {
  set_log_switch(&log_switch_in_registry);
  switch (message) {
    case CPL_INIT:
      panels = std::make_unique<std::vector<platform::DesktopEntry>>(settings_entries());
      return 1;
    case CPL_GETCOUNT: return panels ? static_cast<int32_t>(panels->size()) : 0;
    case CPL_NEWINQUIRE: return inquire(param1, reinterpret_cast<NewCplInfo*>(param2));
    case CPL_DBLCLK: return open_panel(param1);
    case CPL_EXIT: panels.reset(); return 0;
    default: return 0;
  }
}
}
