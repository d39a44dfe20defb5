/*
 * Follows the feedback service's Profile property and sets it on request. appeared reads the value
 * with Properties.Get, and PropertiesChanged signals bring later changes. Both paths go through
 * report, which drops values that are missing or longer than 32 characters. vanished reports no
 * profile.
 */
#include "platform/linux/phone_state/feedback_watch.h"

#include "platform/linux/phone_state/variant_values.h"

namespace platform::phone_state {
namespace {

constexpr const char* service = "org.sigxcpu.Feedback";
constexpr const char* object = "/org/sigxcpu/Feedback";
constexpr const char* properties = "org.freedesktop.DBus.Properties";
// Longer names are no profile of the service.
constexpr size_t profile_name_max = 32;

}  // namespace

FeedbackWatch::FeedbackWatch(BusConnection& bus, PhoneServicesListener& listener)
    : ServiceWatch(bus, service), listener_(listener) {
  subscribe(properties, "PropertiesChanged", object, [this](const SignalInfo& signal) {
    Variant changed = changed_properties(signal.parameters, service);
    for_each_property(changed.get(), [this](const std::string& name, GVariant* value) {
      if (name == "Profile") report(string_value(value));
    });
  });
}

void FeedbackWatch::set_profile(const std::string& profile) {
  if (!running()) return;
  // The reply is discarded, so the listener learns of the new profile only through a
  // PropertiesChanged signal.
  bus_.call(service, object, properties, "Set", g_variant_new("(ssv)", service, "Profile", g_variant_new_string(profile.c_str())),
            nullptr);
}

void FeedbackWatch::appeared() {
  Variant reply = bus_.call(service, object, properties, "Get", g_variant_new("(ss)", service, "Profile"), "(v)");
  if (!reply) return;
  // Get replies with (v), so child 0 is a variant that has to be unwrapped once more to reach the
  // string.
  Variant value(g_variant_get_child_value(reply.get(), 0));
  Variant profile(g_variant_get_variant(value.get()));
  report(string_value(profile.get()));
}

void FeedbackWatch::vanished() { listener_.profile_changed(std::nullopt); }

void FeedbackWatch::report(const std::optional<std::string>& profile) {
  // A value that is not a string, or is longer than profile_name_max, is dropped without a report,
  // so the listener keeps the last profile it was given.
  if (profile && profile->size() <= profile_name_max) listener_.profile_changed(profile);
}

}  // namespace platform::phone_state
