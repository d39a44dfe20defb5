/*
 * Follows the power service's display device and reports its presence, type, state and percentage
 * to the listener as a BatteryStatus. appeared clears the status and reads all properties, and
 * each PropertiesChanged signal then updates only the fields it names. Every update reports the
 * whole status, and vanished reports no battery.
 */
#include "platform/linux/phone_state/battery_watch.h"

#include "platform/linux/phone_state/variant_values.h"

namespace platform::phone_state {
namespace {

constexpr const char* service = "org.freedesktop.UPower";
constexpr const char* display_device = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* device_interface = "org.freedesktop.UPower.Device";

}  // namespace

BatteryWatch::BatteryWatch(BusConnection& bus, PhoneServicesListener& listener)
    : ServiceWatch(bus, service), listener_(listener) {
  subscribe("org.freedesktop.DBus.Properties", "PropertiesChanged", display_device, [this](const SignalInfo& signal) {
    Variant changed = changed_properties(signal.parameters, device_interface);
    // Signals that arrive while the service is not running are ignored, because appeared reads
    // everything anyway.
    if (running() && changed) apply(changed.get());
  });
}

void BatteryWatch::appeared() {
  // Cleared first, so a property the service no longer returns falls back to its default instead
  // of keeping an old value.
  battery_ = {};
  Variant properties = bus_.get_all(service, display_device, device_interface);
  apply(properties.get());
}

void BatteryWatch::vanished() { listener_.battery_changed(std::nullopt); }

void BatteryWatch::apply(GVariant* properties) {
  for_each_property(properties, [this](const std::string& name, GVariant* value) {
    if (name == "IsPresent") battery_.present = bool_value(value).value_or(false);
    if (name == "Type") battery_.kind = static_cast<uint32_t>(integer_value(value).value_or(0));
    if (name == "State") battery_.state = static_cast<uint32_t>(integer_value(value).value_or(0));
    if (name == "Percentage") battery_.percentage = double_value(value).value_or(0);
  });
  listener_.battery_changed(battery_);
}

}  // namespace platform::phone_state
