/*
 * The constructor builds the folder tree, points HOME, the XDG variables and DPKG_ADMINDIR into
 * the temporary root, and clears the locale variables. It also installs a single 16x16 icon in a
 * hicolor theme under system folder 1. set_env records each variable's earlier state before
 * changing it, and the destructor restores those states. add_application writes desktop entries
 * that name that icon by default.
 */
#include "support/xdg_fixture.h"

#include <cstdlib>
#include <vector>

#include "platform/png_writer.h"

XdgFixture::XdgFixture() {
  std::filesystem::create_directories(user_applications());
  std::filesystem::create_directories(applications(0));
  std::filesystem::create_directories(applications(1));
  std::filesystem::create_directories(root() / "dpkg/info");
  set_env("HOME", home().c_str());
  set_env("XDG_DATA_HOME", data_home().c_str());
  set_env("XDG_CONFIG_HOME", (home() / ".config").c_str());
  set_env("XDG_CACHE_HOME", (home() / ".cache").c_str());
  set_env("XDG_STATE_HOME", (home() / ".local/state").c_str());
  set_env("XDG_DATA_DIRS", (system_data(0).string() + ":" + system_data(1).string()).c_str());
  set_env("XDG_CONFIG_DIRS", (root() / "etc-xdg").c_str());
  set_env("XDG_CURRENT_DESKTOP", "Test");
  set_env("DPKG_ADMINDIR", (root() / "dpkg").c_str());
  // Passing null unsets the variable, so neither the icon theme choice nor the locale can leak in
  // from the caller's environment.
  set_env("VANTORO_ICON_THEME", nullptr);
  set_env("LC_ALL", nullptr);
  set_env("LC_MESSAGES", nullptr);
  set_env("LANG", nullptr);
  // The icon every added program names, in the fallback theme.
  const auto hicolor = system_data(1) / "icons/hicolor";
  write_bytes(hicolor / "index.theme", "[Icon Theme]\nName=hicolor\nDirectories=16x16/apps\n[16x16/apps]\nSize=16\n");
  std::filesystem::create_directories(hicolor / "16x16/apps");
  const std::vector<uint16_t> red(16 * 16, 0xF800);
  platform::write_png((hicolor / "16x16/apps/test-program.png").string(), 16, 16, red.data(), 32);
}

XdgFixture::~XdgFixture() {
  // Restoring in reverse order matters when a name was set twice: the first record holds the true
  // original and is applied last.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->had_value) setenv(it->name.c_str(), it->value.c_str(), 1);
    else unsetenv(it->name.c_str());
  }
}

void XdgFixture::set_env(const char* name, const char* value) {
  // The old value is copied into the record before setenv, because a later change to the
  // environment may invalidate the pointer that getenv returned.
  const char* old = getenv(name);
  saved_.push_back({name, old != nullptr, old ? old : ""});
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

void XdgFixture::add_application(const std::filesystem::path& folder, const std::string& file, const std::string& name,
                                 const std::string& exec, const std::string& extra) {
  // Every program has an icon unless the test names its own.
  const std::string icon = extra.find("Icon=") == std::string::npos ? "Icon=test-program\n" : "";
  // extra is appended as given, so each of its lines must carry its own line ending.
  write_bytes(folder / file, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + icon + extra);
}
