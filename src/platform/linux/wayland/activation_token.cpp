// The compositor issues a token on request: get_activation_token, the app
// id it is for, commit, and the token comes in the "done" event. The
// connection of our own is kept for the next start once it is open.
#include "platform/linux/wayland/activation_token.h"

#include <memory>
#include <mutex>

#include "base/log.h"
#include "platform/linux/wayland/wayland_connection.h"
#include "xdg-activation-v1-client-protocol.h"

namespace platform::wayland {
namespace {

// Round trips to wait for the token before starting the program without one.
constexpr int kMaxRoundtrips = 4;

struct Activation {
  std::unique_ptr<Connection> connection;
  xdg_activation_v1* manager = nullptr;

  ~Activation() {
    if (manager) xdg_activation_v1_destroy(manager);
  }
};

void on_done(void* data, xdg_activation_token_v1*, const char* token) {
  if (token) *static_cast<std::string*>(data) = token;
}

// Opened on the first start and kept; none when there is no compositor or
// no activation (asked again at the next start, as after a lost connection).
std::unique_ptr<Activation> opened;

Activation* activation() {
  if (opened) return opened.get();
  std::unique_ptr<Connection> connection = Connection::open();
  if (!connection) return nullptr;
  auto* manager = static_cast<xdg_activation_v1*>(connection->bind(xdg_activation_v1_interface, 1));
  if (!manager) {
    log() << "Wayland: the compositor offers no xdg_activation_v1\n";
    return nullptr;
  }
  opened = std::make_unique<Activation>();
  opened->connection = std::move(connection);
  opened->manager = manager;
  return opened.get();
}

}  // namespace

std::string new_activation_token(const std::string& app_id) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  Activation* active = activation();
  if (!active) return {};
  std::string token;
  xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(active->manager);
  static const xdg_activation_token_v1_listener listener{.done = on_done};
  xdg_activation_token_v1_add_listener(request, &listener, &token);
  if (!app_id.empty()) xdg_activation_token_v1_set_app_id(request, app_id.c_str());
  xdg_activation_token_v1_commit(request);
  bool connected = true;
  for (int i = 0; i < kMaxRoundtrips && token.empty() && connected; ++i) connected = active->connection->roundtrip();
  xdg_activation_token_v1_destroy(request);
  if (!connected) {
    log() << "Wayland: the connection for activation tokens was lost\n";
    opened.reset();
  } else if (token.empty()) {
    log() << "Wayland: no activation token came\n";
  }
  return token;
}

}  // namespace platform::wayland
