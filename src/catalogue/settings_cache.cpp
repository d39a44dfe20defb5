/*
 * Writes and reads the settings cache as the icon index, then two counted blocks of string pairs,
 * then the locale. The reader takes the fields in exactly the order the writer emits them.
 */
#include "catalogue/settings_cache.h"

#include "base/utf.h"
#include "platform/desktop_entries.h"

std::u16string cache_locale() {
  const std::vector<std::string> keys = platform::user_locale_keys();
  // With no locale keys the cache is tagged "C".
  return from_utf8(keys.empty() ? "C" : keys.front());
}

void write_settings_cache(CacheWriter& out, const IconsCache& icons, const ExeMap& exe_map, const AppletMap& applets) {
  icons.write_index(out);
  out.write_u32(static_cast<uint32_t>(exe_map.size()));
  for (const auto& [shortcut, target] : exe_map) {
    out.write_string(shortcut);
    out.write_string(target);
  }
  out.write_u32(static_cast<uint32_t>(applets.size()));
  for (const auto& [name, applet] : applets) {
    out.write_string(name);
    out.write_string(applet.id);
  }
  out.write_string(cache_locale());
}

bool read_settings_cache(CacheReader& in, IconsCache& icons, ExeMap& exe_map, AppletMap& applets) {
  if (!icons.read_index(in)) return false;
  uint32_t count = 0;
  if (!in.read_u32(count)) return false;
  std::u16string key, value;
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.read_string(key) || !in.read_string(value)) return false;
    // A repeated key overwrites the earlier one, so the last pair read wins.
    exe_map[key] = value;
  }
  if (!in.read_u32(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.read_string(key) || !in.read_string(value)) return false;
    Icon icon = icons.find(value);
    if (icon.empty()) return false;
    applets[key] = AppletInfo{value, std::move(icon)};
  }
  std::u16string locale;
  // A missing or different locale drops every applet read so far but keeps exe_map.
  if (in.read_string(locale) && locale == cache_locale()) return true;
  applets.clear();
  return false;
}
