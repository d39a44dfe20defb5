// Which icon theme the user has, found the way the desktops record it: our
// own override, GNOME's setting (also Phosh's), KDE's kdeglobals, GTK's
// settings.ini.
#include <gio/gio.h>

#include <cstdlib>

#include "base/user_folders.h"
#include "platform/icon_theme.h"
#include "platform/linux/icons/ini_file.h"

namespace platform {
namespace {

bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// org.gnome.desktop.interface icon-theme, when that schema is installed
// (asking GSettings for a schema it does not know would abort the process).
std::string gnome_icon_theme() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return {};
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
  if (!schema) return {};
  std::string name;
  if (g_settings_schema_has_key(schema, "icon-theme")) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    if (gchar* value = g_settings_get_string(settings, "icon-theme")) {
      name = value;
      g_free(value);
    }
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return name;
}

// The first configuration folder whose file names the theme.
std::string from_config_files(const char* file, const char* group, const char* key) {
  for (const std::string& folder : config_folders()) {
    std::string name = ini_value(read_ini(folder + "/" + file), group, key);
    if (is_plain_name(name)) return name;
  }
  return {};
}

}  // namespace

std::string choose_icon_theme(const std::string& configured) {
  if (const char* env = getenv("VANTORO_ICON_THEME"); env && is_plain_name(env)) return env;
  if (is_plain_name(configured)) return configured;
  if (std::string name = gnome_icon_theme(); is_plain_name(name)) return name;
  if (std::string name = from_config_files("kdeglobals", "Icons", "Theme"); !name.empty()) return name;
  for (const char* gtk : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"})
    if (std::string name = from_config_files(gtk, "Settings", "gtk-icon-theme-name"); !name.empty()) return name;
  return "hicolor";
}

}  // namespace platform
