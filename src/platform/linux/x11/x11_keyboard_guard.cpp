#include "platform/linux/x11/x11_keyboard_guard.h"

#include "base/log.h"
#include "platform/linux/x11/x11_error_trap.h"

namespace platform {

KeyboardGuard::KeyboardGuard(::Display* display, Window window)
    : display_(display), window_(window), root_(DefaultRootWindow(display)) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, root_, &attributes)) root_mask_ = attributes.your_event_mask;
  // Windows mapped or restacked anywhere are reported to this connection.
  XSelectInput(display_, root_, root_mask_ | SubstructureNotifyMask);
  hold(false);
}

KeyboardGuard::~KeyboardGuard() {
  XUngrabKeyboard(display_, CurrentTime);
  XSelectInput(display_, root_, root_mask_);
  XFlush(display_);
}

void KeyboardGuard::handle(const XEvent& event) {
  // The focus events of grabs (our own among them) change nothing.
  const bool focus_moved =
      event.xfocus.window == window_ && event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab;
  switch (event.type) {
    case FocusOut:
      // Another window took the focus (and SDL, hearing of it, let the grab go).
      if (focus_moved) hold(event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer);
      break;
    case FocusIn:
      if (focus_moved) hold(false);
      break;
    case MapNotify:
    case ConfigureNotify:
      // Ours became viewable, or another window came up or was raised.
      if (event.xany.window == window_ || (event.xconfigure.event == root_ && event.xconfigure.window != top_level()))
        hold(false);
      break;
    default: break;
  }
}

void KeyboardGuard::hold(bool take_focus) {
  ErrorTrap trap(display_);
  XRaiseWindow(display_, top_level());
  if (take_focus) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  const bool was_grabbed = grabbed_;
  grabbed_ = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  if (grabbed_ != was_grabbed) log() << "KeyboardGuard: keyboard " << (grabbed_ ? "held" : "not held") << "\n";
  XFlush(display_);
}

Window KeyboardGuard::top_level() {
  Window window = window_;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == 0 || parent == root) return window;
    window = parent;
  }
}

}  // namespace platform
