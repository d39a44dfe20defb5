// The settings cache ("settings_cache.db"): the icon index block, the
// shortcut targets, the applets, in that order, and the locale the applet
// names are in.
#pragma once
#include <map>
#include <string>

#include "base/cache_bytes.h"
#include "catalogue/icons_cache.h"
#include "catalogue/catalogue_item.h"

using ExeMap = std::map<std::u16string, std::u16string>;
using AppletMap = std::map<std::u16string, AppletInfo>;

void write_settings_cache(CacheWriter& out, const IconsCache& icons, const ExeMap& exe_map, const AppletMap& applets);

// Reads the three blocks into the icon index, `exe_map` and `applets`. False
// at the first failure: an invalid icon block (which clears the icon cache
// and its file), a block cut short, or an applet whose icon is not cached;
// what was read before the failure stays. A cache whose applet names are in
// another locale than the user's now also fails (after its targets were
// read), so that the applets are asked again in the user's language.
bool read_settings_cache(CacheReader& in, IconsCache& icons, ExeMap& exe_map, AppletMap& applets);

// The user's locale as the cache records it ("ru_RU", "C").
std::u16string cache_locale();
