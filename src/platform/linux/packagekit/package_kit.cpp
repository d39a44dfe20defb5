// A PackageKit client over GDBus: one private connection to the system bus
// per request, transactions waited for on a main context of our own, so
// nothing here depends on a main loop of the program.
#include "platform/package_kit.h"

#include <gio/gio.h>

#include <memory>

#include "base/log.h"
#include "base/utf.h"

namespace platform {
namespace {

constexpr char kService[] = "org.freedesktop.PackageKit";
constexpr char kPath[] = "/org/freedesktop/PackageKit";
constexpr char kTransaction[] = "org.freedesktop.PackageKit.Transaction";
constexpr guint64 kFilterInstalled = 1u << 2;     // PK_FILTER_ENUM_INSTALLED
constexpr guint64 kFlagSimulate = 1u << 2;        // PK_TRANSACTION_FLAG_ENUM_SIMULATE
constexpr guint32 kExitSuccess = 1;               // PK_EXIT_ENUM_SUCCESS
constexpr guint32 kErrorNotAuthorized = 48;       // PK_ERROR_ENUM_NOT_AUTHORIZED: polkit said no
// Bounds each single D-Bus call; waiting for a transaction to end has its own, longer deadlines.
constexpr gint kCallTimeoutMs = 30000;
constexpr gint64 kSimulateTimeoutUs = 120 * G_TIME_SPAN_SECOND;
constexpr gint64 kRemoveTimeoutUs = 60 * G_TIME_SPAN_MINUTE;  // the user answers polkit meanwhile

// Each connection is private to one request, so it is closed before it is released.
struct Unref {
  void operator()(GDBusConnection* c) const {
    g_dbus_connection_close_sync(c, nullptr, nullptr);
    g_object_unref(c);
  }
  void operator()(GVariant* v) const { g_variant_unref(v); }
  void operator()(GMainContext* c) const { g_main_context_unref(c); }
};
using Connection = std::unique_ptr<GDBusConnection, Unref>;
using Variant = std::unique_ptr<GVariant, Unref>;

// Takes ownership of `error` and frees it; a null error is logged as "no answer".
void log_error(const char* what, GError* error) {
  log() << "PackageKit: " << what << ": " << from_utf8(error ? error->message : "no answer") << "\n";
  if (error) g_error_free(error);
}

// Opens a new private connection rather than a shared one, and it closes when the Connection is
// dropped; returns null after logging a failure.
Connection system_bus() {
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  if (!address) {
    log_error("no system bus", error);
    return nullptr;
  }
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  g_free(address);
  if (!connection) log_error("cannot connect to the system bus", error);
  return Connection(connection);
}

// The floating `arguments` are consumed by the call. A null reply_type leaves the reply unchecked;
// a failed call is logged and gives a null Variant.
Variant call(GDBusConnection* bus, const char* service, const char* path, const char* interface, const char* method,
             GVariant* arguments, const char* reply_type) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus, service, path, interface, method, arguments,
                                                reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
  if (!reply) log_error(method, error);
  return Variant(reply);
}

// One transaction: the packages it reports and how it ended.
struct Transaction {
  std::vector<std::string> packages;
  std::string error;
  guint32 error_code = 0;
  bool finished = false;
  guint32 exit = 0;

  // Package signals add their package id, the second field; ErrorCode stores the code and details;
  // Finished stores the exit. Any other signal, or a signal of the wrong type, is ignored.
  static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                        GVariant* parameters, gpointer self_pointer) {
    auto* self = static_cast<Transaction*>(self_pointer);
    const std::string signal = name;
    if (signal == "Package" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uss)"))) {
      const gchar* id = nullptr;
      g_variant_get_child(parameters, 1, "&s", &id);
      self->packages.emplace_back(id);
    } else if (signal == "ErrorCode" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
      const gchar* details = nullptr;
      g_variant_get(parameters, "(u&s)", &self->error_code, &details);
      self->error = details;
    } else if (signal == "Finished" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
      g_variant_get_child(parameters, 0, "u", &self->exit);
      self->finished = true;
    }
  }

  // Creates a transaction, calls `method` on it and waits for its end.
  bool run(GDBusConnection* bus, const char* method, GVariant* arguments, gint64 timeout_us) {
    Variant created = call(bus, kService, kPath, kService, "CreateTransaction", nullptr, "(o)");
    if (!created) {
      // The method was never called, so the floating arguments are sunk and released here instead.
      g_variant_unref(g_variant_ref_sink(arguments));
      return false;
    }
    const gchar* path = nullptr;
    // The path is borrowed from the reply and stays valid while `created` lives, which covers the
    // whole function.
    g_variant_get(created.get(), "(&o)", &path);
    std::unique_ptr<GMainContext, Unref> context(g_main_context_new());
    // With this context as the thread default, the subscription below delivers its signals here,
    // and only iterating this context runs on_signal.
    g_main_context_push_thread_default(context.get());
    // Subscribing before the method is called means no Package or Finished signal can be missed.
    const guint subscription = g_dbus_connection_signal_subscribe(bus, nullptr, kTransaction, nullptr, path, nullptr,
                                                                  G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
    // The hint lets PackageKit ask for authorization; its reply is not checked.
    Variant hints = call(bus, kService, path, kTransaction, "SetHints",
                         g_variant_new_parsed("(['interactive=true'],)"), nullptr);
    Variant started = call(bus, kService, path, kTransaction, method, arguments, nullptr);
    const gint64 deadline = g_get_monotonic_time() + timeout_us;
    while (started && !finished && g_get_monotonic_time() < deadline) g_main_context_iteration(context.get(), TRUE);
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_main_context_pop_thread_default(context.get());
    // The timeout reason is recorded only when the method call itself succeeded.
    if (started && !finished) error = "no answer in time";
    return finished && exit == kExitSuccess;
  }
};

GVariant* names_variant(const std::string& name) {
  const gchar* names[] = {name.c_str(), nullptr};
  return g_variant_new_strv(names, 1);
}

// The package id of the installed package `name`.
std::optional<std::string> installed_id(GDBusConnection* bus, const std::string& name) {
  Transaction resolve;
  // Resolve may report other packages too; only an id whose name part equals `name` exactly is
  // accepted.
  if (!resolve.run(bus, "Resolve", g_variant_new("(t@as)", kFilterInstalled, names_variant(name)), kSimulateTimeoutUs))
    return std::nullopt;
  for (const std::string& id : resolve.packages)
    if (package_id_name(id) == name) return id;
  return std::nullopt;
}

}  // namespace

// Takes the text before the first ';': "foo;1.0;x86_64;installed" gives "foo", and an id without
// ';' is returned whole.
std::string package_id_name(const std::string& package_id) { return package_id.substr(0, package_id.find(';')); }

// True when the service has an owner on the bus now, or can be started on demand.
bool packagekit_present() {
  Connection bus = system_bus();
  if (!bus) return false;
  Variant owned = call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "NameHasOwner", g_variant_new("(s)", kService), "(b)");
  gboolean has_owner = FALSE;
  if (owned) g_variant_get(owned.get(), "(b)", &has_owner);
  if (has_owner) return true;
  Variant names = call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "ListActivatableNames", nullptr, "(as)");
  if (!names) return false;
  GVariantIter* iter = nullptr;
  const gchar* name = nullptr;
  bool found = false;
  g_variant_get(names.get(), "(as)", &iter);
  while (g_variant_iter_next(iter, "&s", &name)) found = found || std::string(name) == kService;
  g_variant_iter_free(iter);
  return found;
}

// Simulates the removal, allowing dependents and without autoremove. The plan lists the target
// first, followed by every other package the simulation reports.
std::optional<std::vector<std::string>> packagekit_removal_plan(const std::string& name) {
  Connection bus = system_bus();
  if (!bus) return std::nullopt;
  const std::optional<std::string> id = installed_id(bus.get(), name);
  if (!id) return std::nullopt;
  Transaction simulate;
  const gchar* ids[] = {id->c_str(), nullptr};
  if (!simulate.run(bus.get(), "RemovePackages",
                    g_variant_new("(t@asbb)", kFlagSimulate, g_variant_new_strv(ids, 1), TRUE, FALSE),
                    kSimulateTimeoutUs)) {
    log() << "PackageKit: removal of " << from_utf8(name) << " not planned: " << from_utf8(simulate.error) << "\n";
    return std::nullopt;
  }
  std::vector<std::string> plan{*id};
  for (const std::string& package : simulate.packages)
    if (package != *id) plan.push_back(package);
  return plan;
}

// Uses the same arguments without the simulate flag. Gives refused when polkit denies it, and
// failed for every other error, including a timeout.
RemovalEnd packagekit_remove(const std::string& name, std::string& error) {
  Connection bus = system_bus();
  if (!bus) {
    error = "no system bus";
    return RemovalEnd::failed;
  }
  const std::optional<std::string> id = installed_id(bus.get(), name);
  if (!id) {
    error = "the package " + name + " is not installed";
    return RemovalEnd::failed;
  }
  Transaction remove;
  const gchar* ids[] = {id->c_str(), nullptr};
  const bool removed = remove.run(bus.get(), "RemovePackages",
                                  g_variant_new("(t@asbb)", guint64{0}, g_variant_new_strv(ids, 1), TRUE, FALSE),
                                  kRemoveTimeoutUs);
  if (removed) return RemovalEnd::removed;
  error = remove.error.empty() ? "PackageKit did not remove " + name : remove.error;
  // Only the not-authorized error code counts as the user refusing.
  return remove.error_code == kErrorNotAuthorized ? RemovalEnd::refused : RemovalEnd::failed;
}

}  // namespace platform
