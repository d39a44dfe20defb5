// desktop.cpl: every settings panel of the desktop (the desktop entries of
// the Settings category) as an applet, numbered for good (panel_numbers.h).
#include <cstdio>
#include <memory>
#include <optional>

#include "applet_icons.h"
#include "base/utf.h"
#include "panel_numbers.h"
#include "settings_panels.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

// By applet number; numbers of panels that are gone stay empty.
std::unique_ptr<std::vector<std::optional<platform::DesktopEntry>>> panels;

// Builds the number-indexed table: the settings entries in id order get their lasting numbers, and
// each entry lands at its number, so with numbers 0 and 2 in use the vector has three slots and
// slot 1 stays empty.
void load_panels() {
  std::vector<platform::DesktopEntry> entries = settings_entries();
  std::vector<std::string> ids;
  for (const platform::DesktopEntry& entry : entries) ids.push_back(entry.id);
  const std::vector<int32_t> numbers = panel_numbers(ids);
  panels = std::make_unique<std::vector<std::optional<platform::DesktopEntry>>>();
  for (size_t i = 0; i < entries.size(); ++i) {
    // An id that got -1 (table full, or a tab or newline in the id) has no applet number and is
    // left out.
    if (numbers[i] < 0) continue;
    if (static_cast<size_t>(numbers[i]) >= panels->size()) panels->resize(static_cast<size_t>(numbers[i]) + 1);
    (*panels)[static_cast<size_t>(numbers[i])] = std::move(entries[i]);
  }
}

const platform::DesktopEntry* panel(intptr_t number) {
  // Null before CPL_INIT, after CPL_EXIT, for a negative number, for one past the end, or for an
  // empty slot.
  if (!panels || number < 0 || static_cast<size_t>(number) >= panels->size()) return nullptr;
  const std::optional<platform::DesktopEntry>& entry = (*panels)[static_cast<size_t>(number)];
  return entry ? &*entry : nullptr;
}

int32_t inquire(intptr_t number, NewCplInfo* info) {
  // A record of another size is refused with 1 before anything is written to it.
  if (!info || info->size != sizeof(NewCplInfo)) return 1;
  info->data = number;
  const platform::DesktopEntry* entry = panel(number);
  if (!entry) return 0;  // no icon: a number whose panel has gone
  copy_text(entry->name, info->name, std::size(info->name));
  copy_text(entry->comment, info->info, std::size(info->info));
  // The entry's own icon name first, then a generic theme icon, then the drawn picture.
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
      load_panels();
      return 1;
    // The count includes the empty slots, so every kept number below it stays addressable.
    case CPL_GETCOUNT: return panels ? static_cast<int32_t>(panels->size()) : 0;
    case CPL_NEWINQUIRE: return inquire(param1, reinterpret_cast<NewCplInfo*>(param2));
    case CPL_DBLCLK: return open_panel(param1);
    // Drops the table; later messages find no panels until the next CPL_INIT.
    case CPL_EXIT: panels.reset(); return 0;
    default: return 0;
  }
}
}
