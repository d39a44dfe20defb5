// cplmain.cpl: the phone's main applets: power (3), clock (16), phone and
// network (20). Each opens the desktop's own settings panel for it, or says
// that the desktop has none. The other numbers have no applet.
#include <cstdio>
#include <string>
#include <vector>

#include "applet_icons.h"
#include "settings_panels.h"
#include "platform/process_launcher.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

struct Applet {
  int32_t number;
  const char16_t* name;
  const char16_t* info;
  const char* subject;  // for the message when the desktop has no panel
  std::vector<std::string> theme_icons;
  DrawnIcon drawn;
  std::vector<std::string> words;  // how the desktop's panel is recognised
  const char* gnome_panel;         // gnome-control-center's panel (also Phosh's mobile settings)
  const char* kde_module;          // KDE systemsettings' module
};

const std::vector<Applet>& applets() {
  static const std::vector<Applet> table = {
      {3, u"Power", u"Battery and power saving", "power", {"preferences-system-power", "battery"}, DrawnIcon::battery,
       {"power", "battery"}, "power", "kcm_powerdevilprofilesconfig"},
      {16, u"Clock", u"Date, time and alarms", "date and time", {"preferences-system-time", "clock"}, DrawnIcon::clock,
       {"datetime", "date", "time", "clock"}, "datetime", "kcm_clock"},
      {20, u"Phone and network", u"Mobile network and connections", "network",
       {"preferences-system-network", "network-wireless"}, DrawnIcon::antenna,
       {"network", "wireless", "wi-fi", "wifi", "mobile", "cellular"}, "wwan", "kcm_networkmanagement"},
  };
  return table;
}

constexpr int32_t kCount = 21;

const Applet* applet(intptr_t number) {
  for (const Applet& a : applets())
    if (a.number == number) return &a;
  return nullptr;
}

int32_t inquire(intptr_t number, NewCplInfo* info) {
  if (!info || info->size != sizeof(NewCplInfo)) return 1;
  info->data = number;
  const Applet* a = applet(number);
  if (!a) return 0;  // no icon: not an applet
  copy_text(a->name, info->name, std::size(info->name));
  copy_text(a->info, info->info, std::size(info->info));
  info->icon = keep_icon(applet_icon(a->theme_icons, a->drawn, static_cast<int32_t>(info->icon_size)));
  return 0;
}

int32_t open_applet(intptr_t number) {
  const Applet* a = applet(number);
  if (!a) {
    fprintf(stderr, "cplmain.cpl: there is no applet number %ld\n", static_cast<long>(number));
    return 1;
  }
  // The desktop's own settings program opens the panel itself.
  if (!platform::find_program("gnome-control-center").empty() &&
      platform::spawn_detached({"gnome-control-center", a->gnome_panel}))
    return 0;
  if (!platform::find_program("systemsettings").empty() && platform::spawn_detached({"systemsettings", a->kde_module}))
    return 0;
  const std::optional<platform::DesktopEntry> panel = find_panel(a->words);
  if (!panel) {
    fprintf(stderr, "cplmain.cpl: this desktop has no settings panel for %s\n", a->subject);
    return 1;
  }
  return start_panel("cplmain.cpl", *panel);
}

}  // namespace

extern "C" {

CPL_EXPORT int32_t CPlApplet(void*, uint32_t message, intptr_t param1, intptr_t param2) {
  set_log_switch(&log_switch_in_registry);
  switch (message) {
    case CPL_INIT: return 1;
    case CPL_GETCOUNT: return kCount;
    case CPL_NEWINQUIRE: return inquire(param1, reinterpret_cast<NewCplInfo*>(param2));
    case CPL_DBLCLK: return open_applet(param1);
    default: return 0;
  }
}
}
