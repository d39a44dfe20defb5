// Keeps the keyboard and the top of the stacking order for one window of an
// X11 connection that someone else reads (SDL's): an active keyboard grab,
// taken again after every change of the focus (SDL lets a grab go when its
// window loses the focus), the focus taken back, and the window raised over
// any window that is mapped or raised above it. The lock screen uses it, so
// that no other program's window shows over it or receives typed keys.
#pragma once
#include <X11/Xlib.h>

namespace platform {

class KeyboardGuard {
 public:
  // Starts holding at once (again at the next event when the window is not
  // viewable yet).
  KeyboardGuard(::Display* display, Window window);
  // Lets the keyboard go and stops watching the other windows.
  ~KeyboardGuard();
  KeyboardGuard(const KeyboardGuard&) = delete;
  KeyboardGuard& operator=(const KeyboardGuard&) = delete;

  // An event read on the connection (every event, whichever window it is for).
  void handle(const XEvent& event);
  // Whether the last grab was granted.
  bool grabbed() const { return grabbed_; }

 private:
  void hold(bool take_focus);
  // The child of the root that holds the window (a window manager's frame, or the window).
  Window top_level();

  ::Display* display_;
  Window window_;
  Window root_;
  long root_mask_ = 0;  // what the connection selected on the root before
  bool grabbed_ = false;
};

}  // namespace platform
