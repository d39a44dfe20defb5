/*
 * Typed readers for values that came over the bus. Each one checks the GVariant's type first and
 * returns nothing, an empty list or null on a mismatch or a null input, so callers test for
 * presence only. Inputs are borrowed and never released, and children taken out are released here,
 * except the changed dictionary, which is returned as an owned Variant.
 */
#include "platform/linux/phone_state/variant_values.h"

#include <limits>

#include "base/utf.h"

namespace platform::phone_state {

std::optional<int64_t> integer_value(GVariant* value) {
  if (!value) return std::nullopt;
  switch (g_variant_classify(value)) {
    case G_VARIANT_CLASS_BYTE: return g_variant_get_byte(value);
    case G_VARIANT_CLASS_INT16: return g_variant_get_int16(value);
    case G_VARIANT_CLASS_UINT16: return g_variant_get_uint16(value);
    case G_VARIANT_CLASS_INT32: return g_variant_get_int32(value);
    case G_VARIANT_CLASS_UINT32: return g_variant_get_uint32(value);
    case G_VARIANT_CLASS_INT64: return g_variant_get_int64(value);
    // For example, 2^63 does not fit int64_t and reads as missing, while 2^63 − 1 passes through.
    case G_VARIANT_CLASS_UINT64: {
      const guint64 number = g_variant_get_uint64(value);
      if (number > static_cast<guint64>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(number);
    }
    // Booleans, doubles, handles and strings all land here, so none of them is read as a number.
    default: return std::nullopt;
  }
}

std::optional<std::string> string_value(GVariant* value) {
  if (!value) return std::nullopt;
  if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) && !g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)) {
    return std::nullopt;
  }
  gsize length = 0;
  const gchar* text = g_variant_get_string(value, &length);
  return std::string(text, length);
}

std::optional<bool> bool_value(GVariant* value) {
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
  return g_variant_get_boolean(value) != FALSE;
}

std::optional<double> double_value(GVariant* value) {
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) return std::nullopt;
  return g_variant_get_double(value);
}

std::vector<std::string> path_list(GVariant* value, size_t limit) {
  std::vector<std::string> paths;
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH_ARRAY)) return paths;
  // Extra children are dropped silently: 40 paths with a limit of 32 give the first 32.
  const size_t count = std::min<size_t>(g_variant_n_children(value), limit);
  for (size_t i = 0; i < count; ++i) {
    GVariant* child = g_variant_get_child_value(value, i);
    paths.emplace_back(g_variant_get_string(child, nullptr));
    g_variant_unref(child);
  }
  return paths;
}

std::optional<uint32_t> signal_quality(GVariant* value) {
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE("(ub)"))) return std::nullopt;
  guint32 percent = 0;
  gboolean recent = FALSE;
  g_variant_get(value, "(ub)", &percent, &recent);
  // Only the percentage is returned; the boolean is read and then discarded.
  return percent;
}

void for_each_property(GVariant* properties,
                       const std::function<void(const std::string& name, GVariant* value)>& apply) {
  if (!properties || !g_variant_is_of_type(properties, G_VARIANT_TYPE_VARDICT)) return;
  GVariantIter iter;
  g_variant_iter_init(&iter, properties);
  const gchar* name = nullptr;
  GVariant* value = nullptr;
  // The name is borrowed from the dictionary, but value is a new reference that is released after
  // apply, so apply must take its own reference to keep it.
  while (g_variant_iter_next(&iter, "{&sv}", &name, &value)) {
    apply(name, value);
    g_variant_unref(value);
  }
}

Variant changed_properties(GVariant* parameters, const char* interface) {
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return nullptr;
  const gchar* name = nullptr;
  GVariant* changed = nullptr;
  // The invalidated list is skipped by passing null. changed is a new reference and is wrapped
  // before the name check, so a mismatch still frees it.
  g_variant_get(parameters, "(&s@a{sv}@as)", &name, &changed, nullptr);
  Variant owned(changed);
  if (std::string(name) != interface) return nullptr;
  return owned;
}

std::u16string service_text(const std::string& utf8, size_t limit) {
  std::u16string text = from_utf8(utf8);
  // With a limit of 3, "ab😀" is four units (a, b and a surrogate pair). The cut leaves a, b and
  // the high half, and the next step removes that half, giving "ab".
  if (text.size() > limit) text.resize(limit);
  // A cut through a surrogate pair would leave half a character.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  // Control characters such as newline and tab become spaces, so the text stays on one line.
  for (char16_t& unit : text) {
    if (unit < 0x20 || unit == 0x7F) unit = u' ';
  }
  return text;
}

}  // namespace platform::phone_state
