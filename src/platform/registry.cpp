/*
 * Maps full key paths onto the process-wide RegistryStore: each public operation first splits the
 * path into a root and a sub key, and fails, or returns an empty list, when no root name starts
 * it. Strings are stored as UTF-16LE with a terminating NUL and DWORDs as four little-endian
 * bytes. Reads accept a value only when its type and size fit. Enumerations drop names that could
 * not pass through the 255-character buffer.
 */
#include "platform/registry.h"

#include <array>
#include <string_view>

#include "base/byte_coding.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryType;

struct RootName {
  std::u16string_view name;
  RegistryRoot root;
};

// None of the four names is a prefix of another, so the order of this table does not change which
// root a path matches.
constexpr std::array<RootName, 4> kRoots = {{
    {u"HKEY_CLASSES_ROOT", RegistryRoot::classes_root},
    {u"HKEY_LOCAL_MACHINE", RegistryRoot::local_machine},
    {u"HKEY_USERS", RegistryRoot::users},
    {u"HKEY_CURRENT_USER", RegistryRoot::current_user},
}};

// Enumeration hands names through a buffer of 255 characters, terminator
// included; longer names do not fit and are left out.
constexpr size_t kMaxEnumeratedName = 254;

std::vector<std::u16string> short_names(std::vector<std::u16string> names) {
  // Keeps the store's order for the remaining names; a name of exactly 254 characters is kept.
  std::erase_if(names, [](const std::u16string& name) { return name.size() > kMaxEnumeratedName; });
  return names;
}

std::vector<uint8_t> utf16le_with_nul(const std::u16string& text) {
  std::vector<uint8_t> data;
  append_utf16le(data, text);
  // The zero code unit gives the stored REG_SZ form: "ab" becomes 61 00 62 00 00 00.
  append_le16(data, 0);
  return data;
}

// REG_SZ data up to its first NUL; an odd last byte counts as a code unit of its own.
std::u16string text_of(const std::vector<uint8_t>& data) {
  std::u16string text;
  for (size_t i = 0; i < data.size(); i += 2) {
    const uint8_t high = i + 1 < data.size() ? data[i + 1] : 0;
    const auto c = static_cast<char16_t>(data[i] | (high << 8));
    if (c == 0) break;
    text += c;
  }
  return text;
}

bool set(const std::u16string& path, const std::u16string& value_name, RegistryType type,
         std::vector<uint8_t> data) {
  const auto key = split_key_path(path);
  // An unknown root fails before the store is touched.
  if (!key) return false;
  return platform::registry_store().set_value(key->root, key->sub_key, value_name, {type, std::move(data)});
}

}  // namespace

std::optional<KeyPath> split_key_path(const std::u16string& path) {
  for (const RootName& root : kRoots) {
    if (path.compare(0, root.name.size(), root.name) != 0) continue;
    // Example: "HKEY_USERS\\S-1" gives start 11 and sub key "S-1"; a path that is just
    // "HKEY_USERS" gives start 11, past its end, and so an empty sub key, the root itself.
    const size_t start = root.name.size() + 1;  // the separator, whatever it is
    return KeyPath{root.root, start < path.size() ? path.substr(start) : std::u16string()};
  }
  return std::nullopt;
}

bool read_string(const std::u16string& path, const std::u16string& value_name, std::u16string& out) {
  const auto key = split_key_path(path);
  if (!key) return false;
  const auto value = platform::registry_store().get_value(key->root, key->sub_key, value_name);
  if (!value) return false;
  // Data that fits in one byte is no text at all: an empty string, whatever the type.
  if (value->data.size() <= 1) {
    out.clear();
    return true;
  }
  if (value->type != RegistryType::sz) return false;
  out = text_of(value->data);
  return true;
}

bool read_dword(const std::u16string& path, const std::u16string& value_name, uint32_t& out) {
  const auto key = split_key_path(path);
  if (!key) return false;
  const auto value = platform::registry_store().get_value(key->root, key->sub_key, value_name);
  // Anything but a REG_DWORD of exactly four bytes fails and leaves out untouched; the bytes 01 00
  // 00 00 give 1.
  if (!value || value->type != RegistryType::dword || value->data.size() != 4) return false;
  const auto& d = value->data;
  out = static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 | static_cast<uint32_t>(d[2]) << 16 |
        static_cast<uint32_t>(d[3]) << 24;
  return true;
}

bool write_string(const std::u16string& path, const std::u16string& value_name, const std::u16string& text) {
  return set(path, value_name, RegistryType::sz, utf16le_with_nul(text));
}

bool write_dword(const std::u16string& path, const std::u16string& value_name, uint32_t number) {
  // Low byte first: 0x12345678 is stored as 78 56 34 12, the order read_dword reassembles.
  return set(path, value_name, RegistryType::dword,
             {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number >> 16),
              static_cast<uint8_t>(number >> 24)});
}

std::vector<std::u16string> enum_subkeys(const std::u16string& path) {
  const auto key = split_key_path(path);
  if (!key) return {};
  return short_names(platform::registry_store().subkeys(key->root, key->sub_key));
}

std::vector<std::u16string> enum_values(const std::u16string& path) {
  const auto key = split_key_path(path);
  if (!key) return {};
  return short_names(platform::registry_store().value_names(key->root, key->sub_key));
}

bool log_switch_in_registry() {
  uint32_t enabled = 0;
  // False when the value is absent, is not a four-byte DWORD, or is 0.
  return read_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", enabled) && enabled != 0;
}
