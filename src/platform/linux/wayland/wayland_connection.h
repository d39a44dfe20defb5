// A client connection of our own to the Wayland compositor (the one SDL
// would use: $WAYLAND_DISPLAY, else "wayland-0"), with the globals the
// compositor announced. Each service that needs the compositor opens one, so
// none of them shares SDL's connection or event queue.
#pragma once
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::wayland {

struct Global {
  uint32_t name = 0;
  std::string interface;
  uint32_t version = 0;
};

class Connection {
 public:
  // Null when no compositor answers.
  static std::unique_ptr<Connection> open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* display() const { return display_; }
  const std::vector<Global>& globals() const { return globals_; }
  const Global* find(const std::string& interface) const;
  // Binds a global at the lower of its version and `max_version`; null when
  // the compositor does not offer it.
  void* bind(const wl_interface& interface, uint32_t max_version, uint32_t* bound_version = nullptr);
  // Sends our requests and handles every event the compositor sent before
  // answering. False once the connection is lost.
  bool roundtrip();

 private:
  explicit Connection(wl_display* display) : display_(display) {}
  static void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  static void on_global_remove(void* data, wl_registry* registry, uint32_t name);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  std::vector<Global> globals_;
};

}  // namespace platform::wayland
