// The settings cache ("settings_cache.db"): the icon index block, the
// shortcut targets and the applets, in that order.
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
// what was read before the failure stays.
bool read_settings_cache(CacheReader& in, IconsCache& icons, ExeMap& exe_map, AppletMap& applets);
