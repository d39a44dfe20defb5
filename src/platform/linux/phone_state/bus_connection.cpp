/*
 * Wraps one GDBus connection. open works out the bus address itself, connects as a client of a
 * message bus and turns off exit-on-close. subscribe and watch_name hand each C++ handler to GLib
 * as heap data, which GLib frees through a destroy callback, and they record the id so the
 * destructor can cancel whatever is still active. call and get_all block on the shared cancellable
 * with a time-out, log failures and return a null Variant.
 */
#include "platform/linux/phone_state/bus_connection.h"

#include <sys/stat.h>

#include <cstdlib>
#include <exception>

#include "base/log.h"

namespace platform::phone_state {
namespace {

// Long enough for a busy service, short enough that a hung one cannot hold
// the other services' updates (or the stop) for long.
constexpr int call_timeout_ms = 3000;

std::string bus_address(GBusType type, std::string& error) {
  const char* variable = type == G_BUS_TYPE_SYSTEM ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS";
  // A non-empty address in the environment takes priority for both buses.
  if (const char* address = std::getenv(variable); address && *address) return address;
  if (type == G_BUS_TYPE_SYSTEM) return "unix:path=/var/run/dbus/system_bus_socket";
  // Without an address GIO would try to start a bus of its own for X11.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime && *runtime) {
    const std::string socket = std::string(runtime) + "/bus";
    // This path is used only when it exists and is a socket; otherwise open fails with the error
    // below.
    if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + socket;
  }
  error = "no session bus address";
  return {};
}

// The handlers are C++ and must not throw into GLib.
template <typename Call>
void guarded(const char* what, Call&& call) {
  try {
    // Only std::exception is caught; it is logged with `what`, which is the signal member or the
    // watched name.
    call();
  } catch (const std::exception& error) {
    log() << "PhoneState: " << what << " " << error.what() << "\n";
  }
}

void on_signal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar*, const gchar* member,
               GVariant* parameters, gpointer data) {
  // data is the SignalHandler that subscribe allocated; it lives until GLib calls
  // free_signal_handler after the subscription ends.
  guarded(member, [&] { (*static_cast<SignalHandler*>(data))(SignalInfo{sender, path, member, parameters}); });
}

void free_signal_handler(gpointer data) { delete static_cast<SignalHandler*>(data); }

void on_name_appeared(GDBusConnection*, const gchar* name, const gchar* owner, gpointer data) {
  guarded(name, [&] { (*static_cast<NameHandler*>(data))(owner); });
}

void on_name_vanished(GDBusConnection*, const gchar* name, gpointer data) {
  // A vanished name reaches the handler as an empty owner.
  guarded(name, [&] { (*static_cast<NameHandler*>(data))(std::string()); });
}

void free_name_handler(gpointer data) { delete static_cast<NameHandler*>(data); }

}  // namespace

std::unique_ptr<BusConnection> BusConnection::open(GBusType type, GCancellable* cancel, std::string& error) {
  const std::string address = bus_address(type, error);
  if (address.empty()) return nullptr;
  GError* failure = nullptr;
  const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, cancel, &failure);
  if (!connection) {
    // failure is set whenever no connection comes back, and its message becomes the error.
    error = failure->message;
    g_error_free(failure);
    return nullptr;
  }
  // When the bus closes, only this connection ends, not the process.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  return std::unique_ptr<BusConnection>(new BusConnection(connection, cancel));
}

BusConnection::~BusConnection() {
  // Whatever is still registered is cancelled before the connection closes, and GLib's destroy
  // callbacks then free the handlers.
  for (guint id : subscriptions_) g_dbus_connection_signal_unsubscribe(connection_, id);
  for (guint id : name_watches_) g_bus_unwatch_name(id);
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
}

guint BusConnection::subscribe(const char* sender, const char* interface, const char* member, const char* path,
                               SignalHandler handler) {
  const guint id = g_dbus_connection_signal_subscribe(connection_, sender, interface, member, path, nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, on_signal,
                                                      new SignalHandler(std::move(handler)), free_signal_handler);
  subscriptions_.push_back(id);
  return id;
}

void BusConnection::unsubscribe(guint id) {
  // The id leaves the list first, so the destructor never cancels it a second time.
  std::erase(subscriptions_, id);
  g_dbus_connection_signal_unsubscribe(connection_, id);
}

guint BusConnection::watch_name(const char* name, NameHandler handler) {
  const guint id = g_bus_watch_name_on_connection(connection_, name, G_BUS_NAME_WATCHER_FLAGS_NONE, on_name_appeared,
                                                  on_name_vanished, new NameHandler(std::move(handler)),
                                                  free_name_handler);
  name_watches_.push_back(id);
  return id;
}

void BusConnection::unwatch_name(guint id) {
  std::erase(name_watches_, id);
  g_bus_unwatch_name(id);
}

Variant BusConnection::call(const char* destination, const char* path, const char* interface, const char* method,
                            GVariant* parameters, const char* reply_type) {
  GError* failure = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(connection_, destination, path, interface, method, parameters,
                                                reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START, call_timeout_ms, cancel_, &failure);
  if (!reply) {
    log() << "PhoneState: " << method << " " << path << " " << failure->message << "\n";
    g_error_free(failure);
  }
  return Variant(reply);
}

Variant BusConnection::get_all(const char* destination, const char* path, const char* interface) {
  Variant reply = call(destination, path, "org.freedesktop.DBus.Properties", "GetAll", g_variant_new("(s)", interface),
                       "(a{sv})");
  if (!reply) return nullptr;
  // The reply is the tuple (a{sv}), and child 0 unwraps it to the dictionary itself.
  return Variant(g_variant_get_child_value(reply.get(), 0));
}

}  // namespace platform::phone_state
