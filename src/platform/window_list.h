// The programs that run now, as the launcher sees them: visible top-level
// windows with their program file or app id. On Wayland these are the
// compositor's foreign toplevels, on X11 the EWMH client windows; without a
// display, the user's own processes stand in for windows.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Names one window of the list that made it (an X11 window id, a number the
// Wayland list gives each toplevel, or a process id without a display); 0
// names none.
using WindowId = uint64_t;

struct RunningWindow {
  WindowId window = 0;
  std::u16string title;    // never empty: windows without a title are left out
  std::u16string program;  // the process's executable, from /proc/<pid>/exe; empty when unknown
  std::string app_id;       // the application's id (_GTK_APPLICATION_ID, a Wayland app_id); may be empty
  std::string wm_instance;  // WM_CLASS instance name; may be empty
  std::string wm_class;     // WM_CLASS class name; may be empty
  int32_t pid = 0;          // the window's process on this machine; 0 when unknown
};

class WindowList {
 public:
  virtual ~WindowList() = default;
  // Visible top-level windows with a non-empty title, in stacking or list order.
  virtual std::vector<RunningWindow> windows() = 0;
  // Asks the window's program to close it (the window manager's close,
  // else the window's own delete protocol, else SIGTERM to its process).
  virtual bool close(WindowId window) = 0;
  // The window still exists.
  virtual bool alive(WindowId window) = 0;
  // Brings the window to the front; false when that is not possible here.
  virtual bool activate(WindowId window) = 0;
  // Ends the window's process at once (SIGKILL). False when the window is
  // gone or its process is unknown or not ours to end.
  virtual bool terminate(WindowId window) = 0;
};

// The process-wide list: the Wayland compositor's when it offers foreign
// toplevels, else X11 when $DISPLAY opens, else the process list.
WindowList& window_list();
// Replaces the process-wide list (tests); null restores the default.
void set_window_list(std::shared_ptr<WindowList> list);

// The X11 list of one display (tests use their own server); null when the
// display cannot be opened.
std::shared_ptr<WindowList> make_x11_window_list(const std::string& display_name);
// The Wayland list of the compositor that $WAYLAND_DISPLAY names; null when
// none answers or it does not offer zwlr_foreign_toplevel_manager_v1.
std::shared_ptr<WindowList> make_wayland_window_list();
// The list of the user's processes, each process one "window" with its
// program name as title.
std::shared_ptr<WindowList> make_process_window_list();

}  // namespace platform
