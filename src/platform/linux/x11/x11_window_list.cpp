// Running programs on X11: the window manager's client list (_NET_CLIENT_LIST)
// with _NET_WM_PID, or the viewable children of the root window when no
// EWMH window manager runs. Xlib errors about windows that vanished meanwhile
// are expected and caught; a lost connection only empties the list.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/linux/processes/process_files.h"
#include "platform/linux/x11/x11_error_trap.h"
#include "base/utf.h"
#include "platform/window_list.h"

namespace platform {
namespace {

// The buffer starts zeroed and gethostname may fill at most 255 bytes, so a truncated host name
// still ends in a NUL.
std::string host_name() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// Every public method takes mutex_, so calls from several threads share the one connection in
// turn; known_ keeps what was learnt about each window between calls to windows().
class X11WindowList final : public WindowList {
 public:
  explicit X11WindowList(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    // A broken connection only sets lost_ instead of ending the process; every method then returns
    // empty or false, and the destructor skips XCloseDisplay.
    XSetIOErrorExitHandler(display_, connection_lost, this);
    // These names must stay in the order of AtomIndex, because XInternAtoms fills atoms_ position
    // by position and atom() reads it by enum value.
    const char* names[] = {"_NET_CLIENT_LIST", "_NET_WM_PID",        "_NET_WM_NAME",     "UTF8_STRING",
                           "_NET_SUPPORTED",   "_NET_CLOSE_WINDOW",  "_NET_ACTIVE_WINDOW", "WM_PROTOCOLS",
                           "WM_DELETE_WINDOW", "WM_CLIENT_MACHINE", "_GTK_APPLICATION_ID"};
    XInternAtoms(display_, const_cast<char**>(names), kAtomCount, False, atoms_);
  }
  ~X11WindowList() override {
    if (!lost_) XCloseDisplay(display_);
  }

  // Each window costs one round trip to the server: its _NET_WM_PID, which
  // says whether the title and program found before still hold.
  std::vector<RunningWindow> windows() override {
    std::lock_guard lock(mutex_);
    std::vector<RunningWindow> found;
    if (lost_) return found;
    ErrorTrap trap(display_);
    // Only windows listed in this pass go into seen, so replacing known_ with it below drops the
    // facts about windows that have gone.
    std::unordered_map<Window, Known> seen;
    for (Window window : top_level_windows()) {
      const std::vector<unsigned long> pid = cardinals(window, atom(kNetWmPid), XA_CARDINAL);
      const unsigned long raw_pid = pid.empty() ? 0 : pid[0];
      const auto it = known_.find(window);
      Known facts;
      // Cached facts are reused only while _NET_WM_PID is unchanged: cached 1234 and now 1234
      // keeps the title and program, but now 0 or 5678 starts over with a fresh record.
      if (it != known_.end() && it->second.raw_pid == raw_pid) facts = std::move(it->second);
      else facts.raw_pid = raw_pid;
      // An empty title means the facts are new or were never complete; a window still without a
      // title is kept in seen but not reported, so it is queried again next time.
      if (facts.title.empty()) {
        facts.title = title_of(window);
        const std::optional<pid_t> local = pid_of(window);
        facts.pid = local.value_or(0);
        facts.program = local ? from_utf8(process_program(*local)) : std::u16string();
        facts.app_id = text_property(window, atom(kGtkApplicationId), atom(kUtf8String));
        class_of(window, facts.wm_instance, facts.wm_class);
      }
      if (!facts.title.empty())
        found.push_back({window, facts.title, facts.program, facts.app_id, facts.wm_instance, facts.wm_class, facts.pid});
      seen.emplace(window, std::move(facts));
    }
    known_ = std::move(seen);
    return found;
  }

  bool close(WindowId id) override {
    std::lock_guard lock(mutex_);
    // The id is checked against a fresh listing, so a window that has left the client list is
    // neither closed nor signalled.
    if (lost_ || !listed(id)) return false;
    ErrorTrap trap(display_);
    const Window window = static_cast<Window>(id);
    if (supported(atom(kNetCloseWindow))) {
      send_to_root(window, atom(kNetCloseWindow), {CurrentTime, 2});  // 2: asked by a pager-like tool
    } else if (has_protocol(window, atom(kWmDeleteWindow))) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = atom(kWmProtocols);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(atom(kWmDeleteWindow));
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display_, window, False, NoEventMask, &event);
    } else {
      // The last resort, with no close request available, is SIGTERM to the owning process, never
      // to this program itself; this path returns before the flush below.
      const std::optional<pid_t> pid = pid_of(window);
      return pid && *pid != getpid() && kill(*pid, SIGTERM) == 0;
    }
    XFlush(display_);
    // Errors the server reports for the sent messages, such as a window that vanished meanwhile,
    // are caught by the trap and turn into false.
    return !trap.failed();
  }

  bool alive(WindowId id) override {
    std::lock_guard lock(mutex_);
    // Each call lists the windows again, which costs at least one round trip to the server.
    return !lost_ && listed(id);
  }

  bool activate(WindowId id) override {
    std::lock_guard lock(mutex_);
    if (lost_ || !listed(id)) return false;
    ErrorTrap trap(display_);
    const Window window = static_cast<Window>(id);
    // For _NET_ACTIVE_WINDOW the source indication comes first and the timestamp second, the
    // reverse of _NET_CLOSE_WINDOW.
    if (supported(atom(kNetActiveWindow))) send_to_root(window, atom(kNetActiveWindow), {2, CurrentTime});
    else XMapRaised(display_, window);
    XFlush(display_);
    return !trap.failed();
  }

  bool terminate(WindowId id) override {
    std::lock_guard lock(mutex_);
    if (lost_ || !listed(id)) return false;
    ErrorTrap trap(display_);
    const std::optional<pid_t> pid = pid_of(static_cast<Window>(id));
    return pid && *pid != getpid() && kill(*pid, SIGKILL) == 0;
  }

 private:
  enum AtomIndex {
    kNetClientList, kNetWmPid, kNetWmName, kUtf8String, kNetSupported,
    kNetCloseWindow, kNetActiveWindow, kWmProtocols, kWmDeleteWindow, kWmClientMachine, kGtkApplicationId, kAtomCount
  };

  static void connection_lost(Display*, void* self) { static_cast<X11WindowList*>(self)->lost_ = true; }

  Atom atom(AtomIndex index) const { return atoms_[index]; }

  // A property's items (32-bit formats come back as longs); empty when absent.
  std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Up to 65536 items are read; Xlib hands 32-bit items back as longs, so the data is copied as
    // unsigned long only when the type matches and the format is 32.
    if (XGetWindowProperty(display_, window, property, 0, 1 << 16, False, type, &actual_type, &format, &count,
                           &after, &data) == Success &&
        data && actual_type == type && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
  }

  std::string text_property(Window window, Atom property, Atom type) {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts 32-bit units, so at most 4096 bytes of text are read; a longer value is
    // cut off.
    if (XGetWindowProperty(display_, window, property, 0, 1024, False, type, &actual_type, &format, &count, &after,
                           &data) == Success &&
        data && actual_type == type && format == 8)
      text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
  }

  std::vector<Window> top_level_windows() {
    std::vector<Window> windows;
    if (has_client_list()) {
      for (unsigned long w : cardinals(root_, atom(kNetClientList), XA_WINDOW)) windows.push_back(w);
      return windows;
    }
    Window root_back = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Without a client list, only the root's viewable children that are not override-redirect
    // count, which leaves out menus and tooltips.
    if (XQueryTree(display_, root_, &root_back, &parent, &children, &count) && children) {
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
            !attributes.override_redirect)
          windows.push_back(children[i]);
      }
    }
    if (children) XFree(children);
    return windows;
  }

  bool has_client_list() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A zero-length read fetches no data, only whether the property exists with the window type.
    const bool present = XGetWindowProperty(display_, root_, atom(kNetClientList), 0, 0, False, XA_WINDOW, &type,
                                            &format, &count, &after, &data) == Success &&
                         type == XA_WINDOW;
    if (data) XFree(data);
    return present;
  }

  bool listed(WindowId id) {
    ErrorTrap trap(display_);
    const std::vector<Window> windows = top_level_windows();
    // Id 0 is never treated as listed, even if a listing somehow held it.
    return id != 0 && std::find(windows.begin(), windows.end(), static_cast<Window>(id)) != windows.end();
  }

  std::u16string title_of(Window window) {
    std::string title = text_property(window, atom(kNetWmName), atom(kUtf8String));
    if (title.empty()) {
      XTextProperty property{};
      if (XGetWMName(display_, window, &property) && property.value) {
        char** list = nullptr;
        int count = 0;
        // A positive result still means a converted list, with some characters that could not be
        // converted, so the first string is used.
        if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) >= Success && list && count > 0)
          title = list[0];
        if (list) XFreeStringList(list);
        XFree(property.value);
      }
    }
    return from_utf8(title);
  }

  void class_of(Window window, std::string& instance, std::string& klass) {
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return;
    if (hint.res_name) instance = hint.res_name;
    if (hint.res_class) klass = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }

  // The window's process, when the window says so and runs on this machine
  // (a pid from another host would name an unrelated local process).
  std::optional<pid_t> pid_of(Window window) {
    const std::vector<unsigned long> pid = cardinals(window, atom(kNetWmPid), XA_CARDINAL);
    if (pid.empty() || pid[0] == 0) return std::nullopt;
    const std::string machine = text_property(window, atom(kWmClientMachine), XA_STRING);
    // A window that names no machine is taken to be local; one naming another host gives no pid.
    if (!machine.empty() && machine != host_name()) return std::nullopt;
    return static_cast<pid_t>(pid[0]);
  }

  bool supported(Atom feature) {
    for (unsigned long a : cardinals(root_, atom(kNetSupported), XA_ATOM))
      if (a == feature) return true;
    return false;
  }

  bool has_protocol(Window window, Atom protocol) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    // XGetWMProtocols reads the window's WM_PROTOCOLS list; a window without one, or a failed
    // read, counts as not supporting the protocol.
    if (XGetWMProtocols(display_, window, &protocols, &count) && protocols) {
      found = std::find(protocols, protocols + count, protocol) != protocols + count;
      XFree(protocols);
    }
    return found;
  }

  void send_to_root(Window window, Atom message, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    int i = 0;
    // The message holds at most five longs; callers here pass two, and the remaining slots stay
    // zero from the initializer.
    for (long value : data) event.xclient.data.l[i++] = value;
    // Sent to the root with the substructure masks, the request reaches the window manager rather
    // than the application.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }

  // What an earlier listing found about a window.
  struct Known {
    unsigned long raw_pid = 0;
    std::u16string title;
    std::u16string program;
    std::string app_id, wm_instance, wm_class;
    int32_t pid = 0;
  };

  std::mutex mutex_;
  std::unordered_map<Window, Known> known_;
  Display* display_;
  Window root_;
  // The ids stay zero until the constructor has interned the atoms.
  Atom atoms_[kAtomCount] = {};
  bool lost_ = false;
};

}  // namespace

std::shared_ptr<WindowList> make_x11_window_list(const std::string& display_name) {
  // An empty name passes null, so Xlib uses $DISPLAY; a failed open gives a null list instead of a
  // list with no windows.
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (!display) return nullptr;
  return std::make_shared<X11WindowList>(display);
}

}  // namespace platform
