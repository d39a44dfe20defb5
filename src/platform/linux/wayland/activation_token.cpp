/*
 * Asks the compositor for an xdg-activation token over a connection of its own. It binds the
 * global, commits a token request and waits up to two roundtrips for on_done. on_done fills the
 * optional through the listener's data pointer. The objects are then destroyed, and one more
 * roundtrip sends those requests before the connection closes.
 */
#include "platform/linux/wayland/activation_token.h"

#include <cstdlib>

#include "platform/linux/wayland/wayland_connection.h"
#include "xdg-activation-v1-client-protocol.h"

namespace platform::wayland {
namespace {

void on_done(void* data, xdg_activation_token_v1*, const char* token) {
  *static_cast<std::optional<std::string>*>(data) = std::string(token ? token : "");
}

const xdg_activation_token_v1_listener token_listener{on_done};

}  // namespace

std::optional<std::string> request_activation_token(const std::string& app_id) {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  // Without this check Connection::open would try "wayland-0" even when no compositor was named.
  if (!socket || !*socket) return std::nullopt;
  std::unique_ptr<Connection> connection = Connection::open();
  if (!connection) return std::nullopt;
  auto* activation = static_cast<xdg_activation_v1*>(connection->bind(xdg_activation_v1_interface, 1));
  if (!activation) return std::nullopt;
  std::optional<std::string> token;
  xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
  // The listener writes into `token` on this stack frame, so the request is destroyed before the
  // function returns.
  xdg_activation_token_v1_add_listener(request, &token_listener, &token);
  if (!app_id.empty()) xdg_activation_token_v1_set_app_id(request, app_id.c_str());
  xdg_activation_token_v1_commit(request);
  // The compositor answers the commit with the token.
  for (int turn = 0; turn < 2 && !token; ++turn)
    if (!connection->roundtrip()) break;
  xdg_activation_token_v1_destroy(request);
  xdg_activation_v1_destroy(activation);
  connection->roundtrip();
  // An empty token is treated as none.
  if (token && token->empty()) token.reset();
  return token;
}

}  // namespace platform::wayland
