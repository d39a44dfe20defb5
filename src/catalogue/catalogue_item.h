// The records of the catalogue: one start-menu program, one settings applet,
// and one row of the display lists that the screens show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/icon.h"
#include "platform/desktop_entries.h"
#include "platform/window_list.h"

// One program of the start menu (a desktop entry or a shortcut file).
struct ShortcutInfo {
  std::u16string lnk_path;        // the desktop entry or shortcut file, full path as found
  std::u16string exe_path;        // the program it starts, lower case; may be empty
  std::u16string uninstall_name;  // the name it is installed under; empty when it cannot be uninstalled
  std::vector<std::u16string> app_ids;  // lower case: the app ids its windows carry (desktop entries only)
  Icon icon;
  // How its windows are recognised (desktop entries only): the desktop-file
  // id without ".desktop", StartupWMClass, and whether its command runs in
  // a terminal window.
  std::string desktop_id;
  std::string wm_class;
  bool terminal = false;
  // What a search finds it by besides its name, and its own further ways to
  // start (desktop entries only).
  std::u16string generic_name;
  std::vector<std::u16string> keywords;
  std::vector<platform::DesktopAction> actions;
};

// One settings applet.
struct AppletInfo {
  std::u16string id;  // lower-case library file name, ",", applet number: "cplmain.cpl,16"
  Icon icon;
};

// One row of a display list. An applet has `arguments`; a running program
// has a `window`; an uninstallable one has an `uninstall_name`.
struct CatalogueItem {
  std::u16string path;            // what runs it: the shortcut, or "%windows%/ctlpnl.exe" for an applet
  std::u16string name;            // display name
  std::u16string exe_path;        // programs only
  std::u16string uninstall_name;
  std::u16string arguments;       // applets only: the applet id for the control panel
  Icon icon;
  platform::WindowId window = 0;  // the running instance's window, 0 when not running
  int32_t favorite = 0;           // non-zero for a favourite

  bool is_applet() const { return !arguments.empty(); }
  bool running() const { return window != 0; }
  bool uninstallable() const { return !uninstall_name.empty(); }
  // Favourites name an applet by its id and a program by its shortcut.
  const std::u16string& favorite_key() const { return is_applet() ? arguments : path; }
};
