// The X11 window list against a private Xvfb server. The test program
// itself plays the client (started again with VANTORO_X11_CLIENT set) and,
// where a test needs one, the window manager.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool, Status) clash with gtest names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "support/scoped_env.h"
#include "platform/process_launcher.h"
#include "base/utf.h"
#include "platform/window_list.h"
#include "support/argv_recorder.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"

namespace platform {
namespace {

// The client: one titled window with _NET_WM_PID that closes on WM_DELETE_WINDOW.
[[maybe_unused]] const bool client_ran = [] {
  // The client role runs during static initialization, before gtest's main: with
  // VANTORO_X11_CLIENT unset this returns false and the program goes on as the test runner; with
  // it set, the lambda never returns, since its paths end in _exit.
  const char* display_name = getenv("VANTORO_X11_CLIENT");
  if (!display_name) return false;
  Display* display = XOpenDisplay(display_name);
  // Exit status 2 marks a display that could not be opened; _exit leaves without running this
  // re-started program's static destructors.
  if (!display) _exit(2);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 30, 0, 0, 0);
  XStoreName(display, window, "Client title");
  // A long holds the pid because Xlib takes format-32 property data as an array of long, whatever
  // the width of long.
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // A machine name is set only when start_client is given one;
  // NeverSignalsAProcessOfAnotherMachine relies on it.
  if (const char* machine = getenv("VANTORO_X11_CLIENT_MACHINE"))
    XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(machine), static_cast<int>(strlen(machine)));
  // Registering WM_DELETE_WINDOW lets close() without a window manager ask the client itself to
  // close.
  Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &delete_window, 1);
  XMapWindow(display, window);
  // The window, its properties and the mapping reach the server before the id is published, so the
  // test never reads an id the server does not know yet.
  XSync(display, False);
  const std::string out = getenv("VANTORO_X11_CLIENT_OUT");
  {
    // Writing to ".part" and renaming makes the result appear whole: start_client waits only for
    // the final name, so it never reads a half-written line.
    std::ofstream file(out + ".part");
    file << window << " " << pid << "\n";
  }
  rename((out + ".part").c_str(), out.c_str());
  // Blocks until the close request arrives; other events are dropped, and only a WM_DELETE_WINDOW
  // message ends the process with status 0.
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_window) {
      XDestroyWindow(display, window);
      XCloseDisplay(display);
      _exit(0);
    }
  }
}();

// Polls every 10 ms for 500 rounds, about five seconds, then checks once more so a condition met
// during the last sleep still counts.
template <typename Predicate>
bool eventually(Predicate done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

class X11WindowListTest : public ::testing::Test {
 protected:
  // Each test gets its own Xvfb; manager_ is a second connection the test uses to play the window
  // manager and to change properties behind the list's back.
  void SetUp() override {
    ASSERT_TRUE(server_.started()) << "Xvfb did not start";
    display_name_ = server_.display_name();
    manager_ = XOpenDisplay(display_name_.c_str());
    ASSERT_TRUE(manager_);
    list_ = make_x11_window_list(display_name_);
    ASSERT_TRUE(list_);
  }

  void TearDown() override {
    // The list is released before the manager's connection closes; server_ is declared before
    // list_, so it is destroyed after it.
    list_.reset();
    if (manager_) XCloseDisplay(manager_);
  }

  struct Client {
    WindowId window = 0;
    pid_t pid = 0;
  };

  // Starts recording_program(), which reads these variables and so becomes the client above; the
  // ScopedEnv values are undone when this function returns.
  Client start_client(const char* machine = nullptr) {
    // Each client writes to its own numbered file (client0, client1, ...), so a later client's
    // output cannot be taken for an earlier one's.
    const auto out = dir_ / ("client" + std::to_string(clients_++));
    ScopedEnv display("VANTORO_X11_CLIENT", display_name_.c_str());
    ScopedEnv file("VANTORO_X11_CLIENT_OUT", out.c_str());
    ScopedEnv host("VANTORO_X11_CLIENT_MACHINE", machine);
    Client client;
    EXPECT_TRUE(spawn_detached({recording_program()}));
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(out); }));
    // The file holds "window pid" as the client wrote it; if it never appeared both fields stay 0
    // and the EXPECT above has already failed.
    std::ifstream(out) >> client.window >> client.pid;
    return client;
  }

  Atom atom(const char* name) { return XInternAtom(manager_, name, False); }

  // Plays an EWMH window manager: announces the features and lists the clients.
  void manage(const std::vector<WindowId>& clients) {
    // Selecting SubstructureRedirectMask on the root makes this connection the window manager, so
    // requests sent to the root reach it and next_message can read them.
    const Window root = DefaultRootWindow(manager_);
    std::vector<long> supported = {static_cast<long>(atom("_NET_CLOSE_WINDOW")),
                                   static_cast<long>(atom("_NET_ACTIVE_WINDOW"))};
    // Format-32 properties are passed as long arrays, so the window ids are widened to long first.
    std::vector<long> list(clients.begin(), clients.end());
    XChangeProperty(manager_, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported.data()), static_cast<int>(supported.size()));
    XChangeProperty(manager_, root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
    XSelectInput(manager_, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(manager_, False);
  }

  // The next client message of `type` that reached the manager.
  std::optional<XClientMessageEvent> next_message(Atom type) {
    // Each poll drains every pending event and keeps the last matching message; other events are
    // discarded.
    std::optional<XClientMessageEvent> found;
    eventually([&] {
      while (XPending(manager_)) {
        XEvent event;
        XNextEvent(manager_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == type) found = event.xclient;
      }
      return found.has_value();
    });
    return found;
  }

  TempDir dir_;
  int clients_ = 0;
  XvfbServer server_;
  std::string display_name_;
  Display* manager_ = nullptr;
  std::shared_ptr<WindowList> list_;
};

TEST_F(X11WindowListTest, FindsAClientAndClosesItThroughItsDeleteProtocol) {
  const Client client = start_client();
  // No window manager is playing here, so there is no _NET_CLIENT_LIST; the fresh server holds
  // exactly this one client window.
  const std::vector<RunningWindow> windows = list_->windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].window, client.window);
  EXPECT_EQ(windows[0].title, u"Client title");
  // The program is the client's executable, reached through its _NET_WM_PID; here the client is
  // this test program itself.
  EXPECT_EQ(windows[0].program, from_utf8(recording_program()));
  // Another process behind the same window (its id reused) is noticed.
  const long server = server_.pid();
  XChangeProperty(manager_, client.window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&server), 1);
  XSync(manager_, False);
  EXPECT_EQ(list_->windows().at(0).program,
            from_utf8(std::filesystem::read_symlink("/proc/" + std::to_string(server_.pid()) + "/exe").string()));
  // The client's own pid is put back so the following steps act on the real client process.
  const long own = client.pid;
  XChangeProperty(manager_, client.window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&own), 1);
  XSync(manager_, False);

  EXPECT_TRUE(list_->alive(client.window));
  EXPECT_TRUE(list_->close(client.window));  // no window manager: WM_DELETE_WINDOW
  // Closing is asynchronous: the client destroys its window only when it handles the message, so
  // alive() is polled.
  EXPECT_TRUE(eventually([&] { return !list_->alive(client.window); }));
  // Once the window is gone, both close and terminate report false.
  EXPECT_FALSE(list_->close(client.window));
  EXPECT_FALSE(list_->terminate(client.window));
}

TEST_F(X11WindowListTest, AsksTheWindowManagerToCloseThenTerminates) {
  const Client client = start_client();
  // With a manager announced, close and activate send _NET_CLOSE_WINDOW and _NET_ACTIVE_WINDOW to
  // the root, where manager_ receives them.
  manage({client.window});
  EXPECT_EQ(list_->windows().size(), 1u);
  EXPECT_TRUE(list_->close(client.window));
  const std::optional<XClientMessageEvent> request = next_message(atom("_NET_CLOSE_WINDOW"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->window, client.window);
  EXPECT_TRUE(list_->activate(client.window));
  const std::optional<XClientMessageEvent> raise = next_message(atom("_NET_ACTIVE_WINDOW"));
  ASSERT_TRUE(raise);
  EXPECT_EQ(raise->window, client.window);

  EXPECT_TRUE(list_->alive(client.window));  // the manager has not closed it
  EXPECT_TRUE(list_->terminate(client.window));
  // kill with signal 0 only checks for the process; a failing call shows the client is gone.
  EXPECT_TRUE(eventually([&] { return kill(client.pid, 0) != 0; }));
  // The manager still lists the window until its client list is emptied; only then is it no longer
  // alive or listed.
  manage({});
  EXPECT_FALSE(list_->alive(client.window));
  EXPECT_TRUE(list_->windows().empty());
}

TEST_F(X11WindowListTest, NeverSignalsAProcessOfAnotherMachine) {
  const Client client = start_client("elsewhere.invalid");
  const std::vector<RunningWindow> windows = list_->windows();
  ASSERT_EQ(windows.size(), 1u);
  // A foreign WM_CLIENT_MACHINE leaves program empty, and terminate refuses; kill(pid, 0)
  // returning 0 proves the client still runs.
  EXPECT_TRUE(windows[0].program.empty());
  EXPECT_FALSE(list_->terminate(client.window));
  EXPECT_EQ(kill(client.pid, 0), 0);
  // Nothing asked this client to close, so it is killed here to end its event loop.
  kill(client.pid, SIGKILL);
}

TEST(ProcessWindowList, ListsOwnProcessesAndSignalsThem) {
  TempDir dir;
  const std::shared_ptr<WindowList> list = make_process_window_list();
  bool found_self = false;
  for (const RunningWindow& window : list->windows())
    found_self = found_self || window.window == static_cast<WindowId>(getpid());
  EXPECT_TRUE(found_self);
  EXPECT_FALSE(list->terminate(static_cast<WindowId>(getpid())));  // never itself
  EXPECT_FALSE(list->alive(0));
  // A process list has no window to raise, so activate reports false.
  EXPECT_FALSE(list->activate(static_cast<WindowId>(getpid())));
}

}  // namespace
}  // namespace platform
