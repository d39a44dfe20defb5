/*
 * Follows the login service for this process's session. Lock and unlock signals from any session
 * object are passed on only when they come from our session's path, while sleep and wake are
 * passed on as they come. The session path is looked up each time the service appears, and again
 * on a lock signal while it is still unknown.
 */
#include "platform/linux/phone_state/session_watch.h"

#include <unistd.h>

#include <cstdlib>

#include "base/log.h"
#include "platform/linux/phone_state/variant_values.h"

namespace platform::phone_state {
namespace {

constexpr const char* service = "org.freedesktop.login1";
constexpr const char* manager = "/org/freedesktop/login1";
constexpr const char* manager_interface = "org.freedesktop.login1.Manager";
constexpr const char* session_interface = "org.freedesktop.login1.Session";

}  // namespace

SessionWatch::SessionWatch(BusConnection& bus, PhoneServicesListener& listener)
    : ServiceWatch(bus, service), listener_(listener) {
  for (const char* member : {"Lock", "Unlock"}) {
    // The path is left open, so this one subscription hears every session; the comparison with
    // session_ below filters out the others.
    subscribe(session_interface, member, nullptr, [this](const SignalInfo& signal) {
      // Asked again: the service may not have known the session when it came.
      if (session_.empty()) session_ = find_session();
      if (session_ != signal.path) return;
      listener_.session_event(std::string(signal.member) == "Lock" ? SessionEvent::lock : SessionEvent::unlock);
    });
  }
  subscribe(manager_interface, "PrepareForSleep", manager, [this](const SignalInfo& signal) {
    // A body of another shape is ignored rather than read as a wake.
    if (!g_variant_is_of_type(signal.parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean sleeping = FALSE;
    g_variant_get(signal.parameters, "(b)", &sleeping);
    listener_.session_event(sleeping ? SessionEvent::sleep : SessionEvent::wake);
  });
}

void SessionWatch::appeared() {
  session_ = find_session();
  if (session_.empty()) log() << "PhoneState: no login session of ours; lock requests are not followed\n";
}

std::string SessionWatch::find_session() {
  Variant reply;
  const char* id = std::getenv("XDG_SESSION_ID");
  // An empty or non-UTF-8 value is skipped because an s value must be valid UTF-8, and the lookup
  // by process id is used instead.
  if (id && *id && g_utf8_validate(id, -1, nullptr)) {
    reply = bus_.call(service, manager, manager_interface, "GetSession", g_variant_new("(s)", id), "(o)");
  } else {
    reply = bus_.call(service, manager, manager_interface, "GetSessionByPID",
                      g_variant_new("(u)", static_cast<guint32>(getpid())), "(o)");
  }
  // A failed call leaves the session unknown, and lock signals are then dropped until it is found.
  if (!reply) return {};
  Variant path(g_variant_get_child_value(reply.get(), 0));
  return string_value(path.get()).value_or("");
}

}  // namespace platform::phone_state
