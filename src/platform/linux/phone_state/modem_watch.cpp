/*
 * Follows one ModemManager modem and reports its signal, operator, registration, text messages and
 * voice calls as a ModemStatus. load lists the managed objects and picks the lowest-numbered
 * modem. InterfacesAdded, InterfacesRemoved and PropertiesChanged then keep status_ in step, and
 * message and call signals count only when they come from the followed modem's path. Each message
 * and call is fetched with its own GetAll, with a cap on how many are kept. Every change goes
 * through report, which tells the listener only when the status differs from the last one
 * reported.
 */
#include "platform/linux/phone_state/modem_watch.h"

#include <algorithm>
#include <functional>

#include "platform/linux/phone_state/variant_values.h"

namespace platform::phone_state {
namespace {

constexpr const char* service = "org.freedesktop.ModemManager1";
constexpr const char* manager = "/org/freedesktop/ModemManager1";
constexpr const char* object_manager = "org.freedesktop.DBus.ObjectManager";
const std::string modem_interface = "org.freedesktop.ModemManager1.Modem";
const std::string network_interface = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
const std::string messaging_interface = "org.freedesktop.ModemManager1.Modem.Messaging";
const std::string voice_interface = "org.freedesktop.ModemManager1.Modem.Voice";
const std::string message_interface = "org.freedesktop.ModemManager1.Sms";
const std::string call_interface = "org.freedesktop.ModemManager1.Call";

// Bounds on what one modem can make us keep.
constexpr size_t messages_max = 1000;
constexpr size_t calls_max = 64;
constexpr size_t operator_text_max = 64;

// Modems are numbered: "Modem/2" comes before "Modem/10".
bool comes_before(const std::string& a, const std::string& b) {
  // Example: for "Modem/2" and "Modem/10" the sizes differ, so the shorter one comes first; paths
  // of equal size compare as plain strings.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Accepts both shapes the signals use: a{sa{sv}} from GetManagedObjects and InterfacesAdded, and a
// string array from InterfacesRemoved; any other type gives false.
bool has_interface(GVariant* interfaces, const std::string& name) {
  if (g_variant_is_of_type(interfaces, G_VARIANT_TYPE("a{sa{sv}}"))) {
    Variant found(g_variant_lookup_value(interfaces, name.c_str(), nullptr));
    return found != nullptr;
  }
  if (g_variant_is_of_type(interfaces, G_VARIANT_TYPE_STRING_ARRAY)) {
    const gchar** names = g_variant_get_strv(interfaces, nullptr);
    bool found = false;
    for (const gchar** it = names; *it; ++it) found = found || name == *it;
    // The strings belong to the variant, so only the array itself is freed.
    g_free(names);
    return found;
  }
  return false;
}

// Calls `apply` with each interface name and its a{sv} of an a{sa{sv}}.
template <typename Apply>
void for_each_interface(GVariant* interfaces, Apply&& apply) {
  GVariantIter iter;
  g_variant_iter_init(&iter, interfaces);
  const gchar* name = nullptr;
  GVariant* properties = nullptr;
  while (g_variant_iter_next(&iter, "{&s@a{sv}}", &name, &properties)) {
    apply(std::string(name), properties);
    // Each "@" value is a new reference, released once apply returns, so apply must not keep the
    // pointer.
    g_variant_unref(properties);
  }
}

}  // namespace

ModemWatch::ModemWatch(BusConnection& bus, PhoneServicesListener& listener)
    : ServiceWatch(bus, service), listener_(listener) {
  subscribe(object_manager, "InterfacesAdded", manager, [this](const SignalInfo& s) { interfaces_added(s.parameters); });
  subscribe(object_manager, "InterfacesRemoved", manager,
            [this](const SignalInfo& s) { interfaces_removed(s.parameters); });
  // A null path covers every object of the service; properties_changed then sorts the signals by
  // the modem, message and call paths it knows.
  subscribe("org.freedesktop.DBus.Properties", "PropertiesChanged", nullptr,
            [this](const SignalInfo& s) { properties_changed(s); });
  // The message and call signals of the followed modem name their object first.
  auto on_modem_object = [this](const std::string& interface, const char* member,
                                std::function<void(const std::string&)> action) {
    subscribe(interface.c_str(), member, nullptr, [this, action](const SignalInfo& s) {
      // Signals from other modems, or from before any modem is chosen, are ignored.
      if (modem_.empty() || modem_ != s.path) return;
      // Only the leading object path is used; these two parameter shapes are the only ones
      // accepted.
      if (!g_variant_is_of_type(s.parameters, G_VARIANT_TYPE("(o)")) &&
          !g_variant_is_of_type(s.parameters, G_VARIANT_TYPE("(ob)"))) {
        return;
      }
      Variant path(g_variant_get_child_value(s.parameters, 0));
      action(g_variant_get_string(path.get(), nullptr));
      report();
    });
  };
  on_modem_object(messaging_interface, "Added", [this](const std::string& path) { add_message(path); });
  on_modem_object(messaging_interface, "Deleted", [this](const std::string& path) {
    std::erase_if(status_.messages, [&](const TextMessage& m) { return m.path == path; });
  });
  on_modem_object(voice_interface, "CallAdded", [this](const std::string& path) { add_call(path); });
  on_modem_object(voice_interface, "CallDeleted", [this](const std::string& path) {
    std::erase_if(status_.calls, [&](const VoiceCall& c) { return c.path == path; });
  });
  subscribe(call_interface.c_str(), "StateChanged", nullptr, [this](const SignalInfo& s) {
    // A call not already in status_ is ignored, which also limits this handler to the followed
    // modem's calls.
    VoiceCall* known = call(s.path);
    if (!known || !g_variant_is_of_type(s.parameters, G_VARIANT_TYPE("(iiu)"))) return;
    gint32 now = 0;
    // The parameters are (old, new, reason), so child 1 is the new state.
    g_variant_get_child(s.parameters, 1, "i", &now);
    known->state = now;
    report();
  });
}

void ModemWatch::appeared() { load(); }

void ModemWatch::vanished() {
  modem_.clear();
  status_ = {};
  report();
}

void ModemWatch::load() {
  modem_.clear();
  status_ = {};
  // GetManagedObjects takes no parameters, so none are passed.
  Variant reply = bus_.call(service, manager, object_manager, "GetManagedObjects", nullptr, "(a{oa{sa{sv}}})");
  Variant objects(reply ? g_variant_get_child_value(reply.get(), 0) : nullptr);
  Variant chosen;
  if (objects) {
    GVariantIter iter;
    g_variant_iter_init(&iter, objects.get());
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
      // owned releases each modem's reference, and only the best modem's reference moves into
      // chosen to outlive the loop.
      Variant owned(interfaces);
      if (!has_interface(interfaces, modem_interface)) continue;
      // Example: if Modem/10 comes first, Modem/2 later replaces it because it comes before.
      if (modem_.empty() || comes_before(path, modem_)) {
        modem_ = path;
        chosen = std::move(owned);
      }
    }
  }
  if (chosen) {
    status_.present = true;
    for_each_interface(chosen.get(), [this](const std::string& name, GVariant* properties) { apply_modem(name, properties); });
  }
  // The report goes out even when no modem was found, so the listener sees the reset status.
  report();
}

void ModemWatch::interfaces_added(GVariant* parameters) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oa{sa{sv}})"))) return;
  const gchar* path = nullptr;
  GVariant* interfaces = nullptr;
  g_variant_get(parameters, "(&o@a{sa{sv}})", &path, &interfaces);
  Variant owned(interfaces);
  // New interfaces on the followed modem arrive with their first property values, which are
  // applied directly.
  if (path == modem_) {
    for_each_interface(interfaces, [this](const std::string& name, GVariant* properties) { apply_modem(name, properties); });
    report();
  } else if (has_interface(interfaces, modem_interface) && (modem_.empty() || comes_before(path, modem_))) {
    load();
  }
}

void ModemWatch::interfaces_removed(GVariant* parameters) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oas)"))) return;
  const gchar* path = nullptr;
  GVariant* interfaces = nullptr;
  g_variant_get(parameters, "(&o@as)", &path, &interfaces);
  Variant owned(interfaces);
  if (modem_.empty() || path != modem_) return;
  // Losing the Modem interface means the modem itself is gone, so the reload picks the next one or
  // reports none.
  if (has_interface(interfaces, modem_interface)) {
    load();
    return;
  }
  for (const std::string& name : {network_interface, messaging_interface, voice_interface}) {
    if (has_interface(interfaces, name)) forget_interface(name);
  }
  report();
}

void ModemWatch::properties_changed(const SignalInfo& signal) {
  if (modem_.empty() || !g_variant_is_of_type(signal.parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
  const gchar* interface = nullptr;
  // Child 0 names the interface whose properties changed; the "&s" string points into the signal
  // parameters.
  g_variant_get_child(signal.parameters, 0, "&s", &interface);
  Variant changed = changed_properties(signal.parameters, interface);
  if (signal.path == modem_) {
    apply_modem(interface, changed.get());
  } else if (TextMessage* known = message(signal.path); known && interface == message_interface) {
    for_each_property(changed.get(), [known](const std::string& name, GVariant* value) {
      // value_or keeps the current value when the new one is not an integer.
      if (name == "State") known->state = static_cast<uint32_t>(integer_value(value).value_or(known->state));
    });
  } else if (VoiceCall* known = call(signal.path); known && interface == call_interface) {
    for_each_property(changed.get(), [known](const std::string& name, GVariant* value) {
      if (name == "State") known->state = static_cast<int32_t>(integer_value(value).value_or(known->state));
      if (name == "Direction") known->direction = static_cast<int32_t>(integer_value(value).value_or(known->direction));
    });
  }
  // report is reached even when no path matched; it sends nothing when the status is unchanged.
  report();
}

void ModemWatch::apply_modem(const std::string& interface, GVariant* properties) {
  for_each_property(properties, [&](const std::string& name, GVariant* value) {
    if (interface == modem_interface && name == "SignalQuality") {
      status_.signal_percent = signal_quality(value).value_or(status_.signal_percent);
    } else if (interface == network_interface && name == "OperatorName") {
      status_.operator_name = service_text(string_value(value).value_or(""), operator_text_max);
    } else if (interface == network_interface && name == "OperatorCode") {
      status_.operator_code = service_text(string_value(value).value_or(""), operator_text_max);
    } else if (interface == network_interface && name == "RegistrationState") {
      // A missing or non-integer registration becomes registration_unknown.
      status_.registration = static_cast<uint32_t>(integer_value(value).value_or(modem::registration_unknown));
    } else if (interface == messaging_interface && name == "Messages") {
      // path_list yields at most the cap's number of paths, and the same cap is applied again in
      // add_message and add_call.
      sync_messages(path_list(value, messages_max));
    } else if (interface == voice_interface && name == "Calls") {
      sync_calls(path_list(value, calls_max));
    }
  });
}

void ModemWatch::forget_interface(const std::string& interface) {
  // Clears the fields of an interface removed from the followed modem; removal of the Modem
  // interface itself reloads instead and never reaches this.
  if (interface == network_interface) {
    status_.registration = modem::registration_unknown;
    status_.operator_name.clear();
    status_.operator_code.clear();
  } else if (interface == messaging_interface) {
    status_.messages.clear();
  } else if (interface == voice_interface) {
    status_.calls.clear();
  }
}

void ModemWatch::sync_messages(const std::vector<std::string>& paths) {
  // Entries missing from the new list are removed, then new paths are added; add_message skips
  // paths already known, so those keep their state.
  std::erase_if(status_.messages, [&](const TextMessage& m) { return std::ranges::find(paths, m.path) == paths.end(); });
  for (const std::string& path : paths) add_message(path);
}

void ModemWatch::sync_calls(const std::vector<std::string>& paths) {
  std::erase_if(status_.calls, [&](const VoiceCall& c) { return std::ranges::find(paths, c.path) == paths.end(); });
  for (const std::string& path : paths) add_call(path);
}

void ModemWatch::add_message(const std::string& path) {
  // Duplicates, anything beyond the cap, and strings that are not object paths are rejected before
  // any bus call.
  if (message(path) || status_.messages.size() >= messages_max || !g_variant_is_object_path(path.c_str())) return;
  TextMessage added{path, 0};
  Variant properties = bus_.get_all(service, path.c_str(), message_interface.c_str());
  for_each_property(properties.get(), [&added](const std::string& name, GVariant* value) {
    // State stays 0 unless GetAll returns an integer State.
    if (name == "State") added.state = static_cast<uint32_t>(integer_value(value).value_or(0));
  });
  status_.messages.push_back(added);
}

void ModemWatch::add_call(const std::string& path) {
  if (call(path) || status_.calls.size() >= calls_max || !g_variant_is_object_path(path.c_str())) return;
  VoiceCall added{path, 0, 0};
  Variant properties = bus_.get_all(service, path.c_str(), call_interface.c_str());
  for_each_property(properties.get(), [&added](const std::string& name, GVariant* value) {
    if (name == "State") added.state = static_cast<int32_t>(integer_value(value).value_or(0));
    if (name == "Direction") added.direction = static_cast<int32_t>(integer_value(value).value_or(0));
  });
  status_.calls.push_back(added);
}

TextMessage* ModemWatch::message(const std::string& path) {
  auto it = std::ranges::find(status_.messages, path, &TextMessage::path);
  // The pointer stays valid only until status_.messages grows, shrinks or is reset.
  return it == status_.messages.end() ? nullptr : &*it;
}

VoiceCall* ModemWatch::call(const std::string& path) {
  auto it = std::ranges::find(status_.calls, path, &VoiceCall::path);
  return it == status_.calls.end() ? nullptr : &*it;
}

void ModemWatch::report() {
  // reported_ starts empty, so the first status always goes out; after that only a status that
  // differs is sent.
  if (reported_ && *reported_ == status_) return;
  reported_ = status_;
  listener_.modem_changed(status_);
}

}  // namespace platform::phone_state
