/*
 * Holds a registry in memory for tests. keys_ is indexed by root and a backslash-joined path of
 * folded names. Each key keeps its name as first written, its children's folded paths in creation
 * order, and its values as folded-name entries. Lookups fold every element, so names match however
 * they are cased, while subkeys and value_names return names as first written. Each public call
 * takes mutex_, and find, ensure and the helpers expect it to be held.
 */
#include "support/memory_registry_store.h"

#include <algorithm>

using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

std::vector<std::u16string> elements(const std::u16string& sub_key) {
  std::vector<std::u16string> out;
  size_t start = 0;
  while (start <= sub_key.size()) {
    size_t end = sub_key.find(u'\\', start);
    if (end == std::u16string::npos) end = sub_key.size();
    if (end > start) out.push_back(sub_key.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Folds and joins the first count elements; a count of 0 gives the empty path, the root's own key.
std::u16string folded_path(const std::vector<std::u16string>& parts, size_t count) {
  std::u16string path;
  for (size_t i = 0; i < count; ++i) {
    if (i) path += u'\\';
    path += platform::fold_registry_name(parts[i]);
  }
  return path;
}

template <class Entries>
auto find_entry(Entries& entries, const std::u16string& folded) {
  return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == folded; });
}

}  // namespace

// An exact lookup that creates nothing; it returns null when the key is missing.
MemoryRegistryStore::Key* MemoryRegistryStore::find(RegistryRoot root, const std::u16string& sub_key) {
  const auto parts = elements(sub_key);
  auto it = keys_.find({root, folded_path(parts, parts.size())});
  return it == keys_.end() ? nullptr : &it->second;
}

MemoryRegistryStore::Key& MemoryRegistryStore::ensure(RegistryRoot root, const std::u16string& sub_key) {
  const auto parts = elements(sub_key);
  // Begins at the root's entry under the empty path, which is made on first use.
  Key* key = &keys_[{root, u""}];
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::u16string path = folded_path(parts, i + 1);
    // Each new key is linked to its parent once. An existing key keeps the name it was first
    // given.
    auto [it, made] = keys_.try_emplace({root, path});
    if (made) {
      it->second.name = parts[i];
      key->children.push_back(path);
    }
    key = &it->second;
  }
  return *key;
}

bool MemoryRegistryStore::create_key(RegistryRoot root, const std::u16string& sub_key) {
  std::lock_guard lock(mutex_);
  ensure(root, sub_key);
  return true;
}

bool MemoryRegistryStore::key_exists(RegistryRoot root, const std::u16string& sub_key) {
  std::lock_guard lock(mutex_);
  return elements(sub_key).empty() || find(root, sub_key) != nullptr;  // a root always exists
}

std::optional<RegistryValue> MemoryRegistryStore::get_value(RegistryRoot root, const std::u16string& sub_key,
                                                            const std::u16string& name) {
  std::lock_guard lock(mutex_);
  // Reading a value creates the key path, unlike key_exists and delete_value, which only look.
  Key& key = ensure(root, sub_key);
  auto it = find_entry(key.values, platform::fold_registry_name(name));
  if (it == key.values.end()) return std::nullopt;
  return it->second.value;
}

bool MemoryRegistryStore::set_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name,
                                    const RegistryValue& value) {
  std::lock_guard lock(mutex_);
  Key& key = ensure(root, sub_key);
  const std::u16string folded = platform::fold_registry_name(name);
  auto it = find_entry(key.values, folded);
  // A new value keeps the name as given. Overwriting keeps the stored name and replaces only the
  // value.
  if (it == key.values.end()) key.values.push_back({folded, {name, value}});
  else it->second.value = value;
  return true;
}

bool MemoryRegistryStore::delete_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name) {
  std::lock_guard lock(mutex_);
  Key* key = find(root, sub_key);
  if (!key) return false;
  auto it = find_entry(key->values, platform::fold_registry_name(name));
  if (it == key->values.end()) return false;
  key->values.erase(it);
  return true;
}

bool MemoryRegistryStore::delete_key(RegistryRoot root, const std::u16string& sub_key) {
  std::lock_guard lock(mutex_);
  const auto parts = elements(sub_key);
  // The root itself cannot be deleted.
  if (parts.empty()) return false;
  const std::u16string path = folded_path(parts, parts.size());
  if (!keys_.count({root, path})) return false;
  // The key is unlinked from its parent, then the key and every key below it are erased. The
  // trailing backslash in below keeps a sibling such as ab from matching when a is deleted.
  Key& parent = keys_[{root, folded_path(parts, parts.size() - 1)}];
  std::erase(parent.children, path);
  const std::u16string below = path + u'\\';
  std::erase_if(keys_, [&](const auto& entry) {
    const auto& [key_root, key_path] = entry.first;
    return key_root == root && (key_path == path || key_path.starts_with(below));
  });
  return true;
}

std::vector<std::u16string> MemoryRegistryStore::subkeys(RegistryRoot root, const std::u16string& sub_key) {
  std::lock_guard lock(mutex_);
  std::vector<std::u16string> names;
  if (Key* key = find(root, sub_key))
    for (const auto& child : key->children) names.push_back(keys_.at({root, child}).name);
  return names;
}

std::vector<std::u16string> MemoryRegistryStore::value_names(RegistryRoot root, const std::u16string& sub_key) {
  std::lock_guard lock(mutex_);
  std::vector<std::u16string> names;
  if (Key* key = find(root, sub_key))
    for (const auto& entry : key->values) names.push_back(entry.second.name);
  return names;
}
