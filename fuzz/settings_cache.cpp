// The settings cache: icon index, shortcut targets and applets, read against
// an icon cache of three icons (kept in memory: the icon file is /dev/null).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/icon_picture.h"
#include "catalogue/settings_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IconsCache icons(u"/dev/null", 4);
  for (const char16_t* key : {u"a", u"cplmain.cpl,16", u"x"}) icons.add(icon_pixels(nullptr, 4), key);
  ExeMap exe_map;
  AppletMap applets;
  CacheReader in(std::string_view(reinterpret_cast<const char*>(data), size));
  const bool loaded = read_settings_cache(in, icons, exe_map, applets);
  for (const auto& [name, applet] : applets)
    if (applet.icon.empty()) __builtin_trap();
  if (loaded) {
    // What was read writes back to the same bytes, less anything after the blocks.
    CacheWriter out;
    write_settings_cache(out, icons, exe_map, applets);
    if (out.bytes().size() > size) __builtin_trap();
  }
  return 0;
}
