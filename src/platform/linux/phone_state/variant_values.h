// Values read out of GVariants that came over the bus: a value of another
// type than expected counts as missing, never as a fault.
#pragma once
#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::phone_state {

// An owned GVariant reference (null when a call failed).
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Any integer type; a 64-bit unsigned value above the signed range is missing.
std::optional<int64_t> integer_value(GVariant* value);
// A string or an object path.
std::optional<std::string> string_value(GVariant* value);
std::optional<bool> bool_value(GVariant* value);
std::optional<double> double_value(GVariant* value);
// An array of object paths, at most `limit` of them.
std::vector<std::string> path_list(GVariant* value, size_t limit);
// Modem signal quality: (ub), the percentage.
std::optional<uint32_t> signal_quality(GVariant* value);

// Calls `apply` with each name and unboxed value of an a{sv} dictionary;
// does nothing for anything else.
void for_each_property(GVariant* properties, const std::function<void(const std::string& name, GVariant* value)>& apply);

// The changed values of a PropertiesChanged signal's parameters when they
// belong to `interface`, else null.
Variant changed_properties(GVariant* parameters, const char* interface);

// Text from a service, as UTF-16 of at most `limit` code units.
std::u16string service_text(const std::string& utf8, size_t limit);

}  // namespace platform::phone_state
