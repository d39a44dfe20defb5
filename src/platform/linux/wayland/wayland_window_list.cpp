// Running programs on Wayland: the compositor's foreign toplevels
// (zwlr_foreign_toplevel_manager_v1) on a connection of our own. Each call
// first takes in what the compositor has sent since the last one, so the
// list is as fresh as one round trip. A toplevel carries no process id: a
// window that will not close is ended through the process we started for
// its app id, else the one process of ours that the app id names.
#include <signal.h>

#include <map>
#include <mutex>

#include "base/log.h"
#include "platform/linux/launch/started_programs.h"
#include "platform/linux/processes/process_files.h"
#include "platform/linux/wayland/wayland_connection.h"
#include "base/utf.h"
#include "platform/window_list.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace platform {
namespace {

using wayland::Connection;

constexpr uint32_t kManagerVersion = 3;

struct Toplevel {
  zwlr_foreign_toplevel_handle_v1* handle = nullptr;
  std::string title;
  std::string app_id;
};

class WaylandWindowList final : public WindowList {
 public:
  WaylandWindowList(std::unique_ptr<Connection> connection, zwlr_foreign_toplevel_manager_v1* manager, wl_seat* seat)
      : connection_(std::move(connection)), manager_(manager), seat_(seat) {
    static const zwlr_foreign_toplevel_manager_v1_listener listener{.toplevel = on_toplevel, .finished = on_finished};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
  }

  ~WaylandWindowList() override {
    forget_toplevels();
    if (manager_) zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    if (seat_) wl_seat_destroy(seat_);
  }

  std::vector<RunningWindow> windows() override {
    std::lock_guard lock(mutex_);
    std::vector<RunningWindow> found;
    if (!refresh()) return found;
    for (const auto& [id, toplevel] : toplevels_) {
      // A window without a title goes by its app id; one without either is left out.
      const std::string& title = toplevel.title.empty() ? toplevel.app_id : toplevel.title;
      if (!title.empty()) found.push_back({id, from_utf8(title), {}, toplevel.app_id});
    }
    return found;
  }

  bool close(WindowId id) override {
    std::lock_guard lock(mutex_);
    Toplevel* toplevel = find(id);
    if (!toplevel) return false;
    zwlr_foreign_toplevel_handle_v1_close(toplevel->handle);
    return wl_display_flush(connection_->display()) >= 0;
  }

  bool alive(WindowId id) override {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
  }

  bool activate(WindowId id) override {
    std::lock_guard lock(mutex_);
    Toplevel* toplevel = find(id);
    if (!toplevel || !seat_) return false;
    zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, seat_);
    return wl_display_flush(connection_->display()) >= 0;
  }

  bool terminate(WindowId id) override {
    std::string app_id;
    {
      std::lock_guard lock(mutex_);
      const Toplevel* toplevel = find(id);
      if (!toplevel) return false;
      app_id = toplevel->app_id;
    }
    if (signal_started_program(app_id, SIGKILL)) return true;
    const std::optional<pid_t> pid = process_for_app_id(app_id);
    if (!pid) {
      log() << "WaylandWindowList: no process of ours for app id " << from_utf8(app_id) << "\n";
      return false;
    }
    return kill(*pid, SIGKILL) == 0;
  }

 private:
  // Takes in the compositor's news; false once the connection is lost.
  bool refresh() {
    if (lost_) return false;
    if (!connection_->roundtrip()) {
      log() << "WaylandWindowList: the compositor connection was lost\n";
      lost_ = true;
      forget_toplevels();
    }
    return !lost_;
  }

  void forget_toplevels() {
    for (auto& [id, toplevel] : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    toplevels_.clear();
    ids_.clear();
  }

  // The toplevel as the compositor has it now; null when it has gone.
  Toplevel* find(WindowId id) {
    if (!refresh()) return nullptr;
    const auto it = toplevels_.find(id);
    return it == toplevels_.end() ? nullptr : &it->second;
  }

  static WaylandWindowList& self(void* data) { return *static_cast<WaylandWindowList*>(data); }

  static void on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
    static const zwlr_foreign_toplevel_handle_v1_listener listener{
        .title = on_title,
        .app_id = on_app_id,
        .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
        .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
        .state = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {},
        .done = [](void*, zwlr_foreign_toplevel_handle_v1*) {},
        .closed = on_closed,
        .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
    };
    WaylandWindowList& list = self(data);
    const WindowId id = ++list.last_id_;
    list.toplevels_[id].handle = handle;
    list.ids_[handle] = id;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, &list);
  }

  static void on_finished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    WaylandWindowList& list = self(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    list.manager_ = nullptr;
  }

  static Toplevel* toplevel_of(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    WaylandWindowList& list = self(data);
    const auto it = list.ids_.find(handle);
    return it == list.ids_.end() ? nullptr : &list.toplevels_[it->second];
  }

  static void on_title(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title) {
    if (Toplevel* toplevel = toplevel_of(data, handle)) toplevel->title = title ? title : "";
  }

  static void on_app_id(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* app_id) {
    if (Toplevel* toplevel = toplevel_of(data, handle)) toplevel->app_id = app_id ? app_id : "";
  }

  static void on_closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    WaylandWindowList& list = self(data);
    const auto it = list.ids_.find(handle);
    if (it == list.ids_.end()) return;
    list.toplevels_.erase(it->second);
    list.ids_.erase(it);
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
  }

  std::mutex mutex_;
  std::unique_ptr<Connection> connection_;
  zwlr_foreign_toplevel_manager_v1* manager_;
  wl_seat* seat_;
  std::map<WindowId, Toplevel> toplevels_;  // in the order the compositor announced them
  std::map<zwlr_foreign_toplevel_handle_v1*, WindowId> ids_;
  WindowId last_id_ = 0;
  bool lost_ = false;
};

}  // namespace

std::shared_ptr<WindowList> make_wayland_window_list() {
  std::unique_ptr<Connection> connection = Connection::open();
  if (!connection) return nullptr;
  auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
      connection->bind(zwlr_foreign_toplevel_manager_v1_interface, kManagerVersion));
  if (!manager) return nullptr;
  auto* seat = static_cast<wl_seat*>(connection->bind(wl_seat_interface, 1));
  auto list = std::make_shared<WaylandWindowList>(std::move(connection), manager, seat);
  // The first round trip brings the toplevels that exist now.
  list->windows();
  return list;
}

}  // namespace platform
