/*
 * Each helper reads before it changes anything. The setters return false without writing when the
 * stored value already equals the new one, and the removers return false when there is nothing to
 * delete. Otherwise each returns the result of its write or delete.
 */
#include "device/state_values.h"

#include "platform/registry.h"

bool set_state_dword(const std::u16string& key, const std::u16string& name, uint32_t value) {
  uint32_t current = 0;
  // A value of another type fails the read, so it is overwritten.
  if (read_dword(key, name, current) && current == value) return false;
  return write_dword(key, name, value);
}

bool set_state_text(const std::u16string& key, const std::u16string& name, const std::u16string& text) {
  std::u16string current;
  if (read_string(key, name, current) && current == text) return false;
  return write_string(key, name, text);
}

bool remove_state_value(const std::u16string& key, const std::u16string& name) {
  const std::optional<KeyPath> path = split_key_path(key);
  // A key string that split_key_path cannot split counts as nothing to remove.
  if (!path) return false;
  platform::RegistryStore& store = platform::registry_store();
  if (!store.get_value(path->root, path->sub_key, name)) return false;
  return store.delete_value(path->root, path->sub_key, name);
}

bool remove_state_key(const std::u16string& key) {
  const std::optional<KeyPath> path = split_key_path(key);
  if (!path || !platform::registry_store().key_exists(path->root, path->sub_key)) return false;
  return platform::registry_store().delete_key(path->root, path->sub_key);
}

uint32_t state_dword(const std::u16string& key, const std::u16string& name) {
  uint32_t value = 0;
  return read_dword(key, name, value) ? value : 0;
}
