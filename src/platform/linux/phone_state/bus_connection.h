// A private connection to the system or the session bus for the phone-state
// thread: signal subscriptions and name watches that call back on the
// thread-default main context of the thread that made them, and blocking
// method calls with a short time-out. Private, so that a bus going away
// never ends the process (the shared connections of GIO would).
#pragma once
#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/phone_state/variant_values.h"

namespace platform::phone_state {

struct SignalInfo {
  const char* sender;
  const char* path;
  const char* member;
  GVariant* parameters;
};
using SignalHandler = std::function<void(const SignalInfo& signal)>;
// owner is empty when the name has no owner.
using NameHandler = std::function<void(const std::string& owner)>;

class BusConnection {
 public:
  // Null, with the reason in `error`, when the bus cannot be reached. The
  // session bus is $DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus, never
  // one started on demand.
  static std::unique_ptr<BusConnection> open(GBusType type, GCancellable* cancel, std::string& error);
  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // Null sender, path or member: any. Returns the subscription's id.
  guint subscribe(const char* sender, const char* interface, const char* member, const char* path,
                  SignalHandler handler);
  void unsubscribe(guint id);
  // handler runs once the owner is known and whenever it changes.
  guint watch_name(const char* name, NameHandler handler);
  void unwatch_name(guint id);

  // A method call that waits at most a few seconds; null (and a log line)
  // when it fails or the reply is not of `reply_type`. Takes `parameters`
  // when they are floating.
  Variant call(const char* destination, const char* path, const char* interface, const char* method,
               GVariant* parameters, const char* reply_type);
  // All properties of one interface of an object, as a{sv}; null on failure.
  Variant get_all(const char* destination, const char* path, const char* interface);

 private:
  BusConnection(GDBusConnection* connection, GCancellable* cancel) : connection_(connection), cancel_(cancel) {}

  GDBusConnection* connection_;
  GCancellable* cancel_;
  std::vector<guint> subscriptions_;
  std::vector<guint> name_watches_;
};

}  // namespace platform::phone_state
