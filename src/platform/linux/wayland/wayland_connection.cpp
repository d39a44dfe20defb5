/*
 * Opens a client connection to the compositor and keeps a list of the globals it announced,
 * updated by the registry's add and remove events. open() connects, attaches the listener and does
 * one round trip, so the list is filled before the connection is handed out. bind() looks a global
 * up by interface name and binds it at the lowest of three versions. The destructor destroys the
 * registry before disconnecting the display.
 */
#include "platform/linux/wayland/wayland_connection.h"

#include <algorithm>
#include <cstdlib>

#include "base/log.h"

namespace platform::wayland {

std::unique_ptr<Connection> Connection::open() {
  // Without a runtime folder libwayland would only complain on stderr.
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  // An absolute WAYLAND_DISPLAY names the socket itself, so only that case passes without
  // XDG_RUNTIME_DIR.
  if (!std::getenv("XDG_RUNTIME_DIR") && !(socket && socket[0] == '/')) return nullptr;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  std::unique_ptr<Connection> connection(new Connection(display));
  static const wl_registry_listener listener{on_global, on_global_remove};
  connection->registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry_, &listener, connection.get());
  // On failure the unique_ptr destroys the Connection, which disconnects the display.
  if (!connection->roundtrip()) {
    log() << "Wayland: the compositor did not answer\n";
    return nullptr;
  }
  return connection;
}

Connection::~Connection() {
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void Connection::on_global(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
  if (!interface) return;
  static_cast<Connection*>(data)->globals_.push_back({name, interface, version});
}

void Connection::on_global_remove(void* data, wl_registry*, uint32_t name) {
  // Removes every entry with that name.
  std::erase_if(static_cast<Connection*>(data)->globals_, [name](const Global& g) { return g.name == name; });
}

const Global* Connection::find(const std::string& interface) const {
  const auto it =
      std::find_if(globals_.begin(), globals_.end(), [&](const Global& g) { return g.interface == interface; });
  // When an interface is announced twice, the first one announced is returned.
  return it == globals_.end() ? nullptr : &*it;
}

void* Connection::bind(const wl_interface& interface, uint32_t max_version, uint32_t* bound_version) {
  const Global* global = find(interface.name);
  if (!global || global->version == 0) return nullptr;
  // For example, a global at version 4, `max_version` 2 and a header at version 3 bind at 2;
  // version 0 was refused above.
  const uint32_t version = std::min({global->version, max_version, static_cast<uint32_t>(interface.version)});
  if (bound_version) *bound_version = version;
  return wl_registry_bind(registry_, global->name, &interface, version);
}

bool Connection::roundtrip() { return wl_display_roundtrip(display_) >= 0; }

}  // namespace platform::wayland
