// An in-memory RegistryStore for tests: same name folding and creation-order
// enumeration as the real store, nothing on disk. Safe to share between threads.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/registry_store.h"

class MemoryRegistryStore : public platform::RegistryStore {
 public:
  bool create_key(platform::RegistryRoot root, const std::u16string& sub_key) override;
  bool key_exists(platform::RegistryRoot root, const std::u16string& sub_key) override;
  std::optional<platform::RegistryValue> get_value(platform::RegistryRoot root, const std::u16string& sub_key,
                                                   const std::u16string& name) override;
  bool set_value(platform::RegistryRoot root, const std::u16string& sub_key, const std::u16string& name,
                 const platform::RegistryValue& value) override;
  bool delete_value(platform::RegistryRoot root, const std::u16string& sub_key, const std::u16string& name) override;
  bool delete_key(platform::RegistryRoot root, const std::u16string& sub_key) override;
  std::vector<std::u16string> subkeys(platform::RegistryRoot root, const std::u16string& sub_key) override;
  std::vector<std::u16string> value_names(platform::RegistryRoot root, const std::u16string& sub_key) override;

 private:
  struct Value {
    std::u16string name;
    platform::RegistryValue value;
  };
  struct Key {
    std::u16string name;  // the last element as first written
    std::vector<std::u16string> children;  // folded child paths, in creation order
    std::vector<std::pair<std::u16string, Value>> values;  // by folded name, in creation order
  };
  using Path = std::pair<platform::RegistryRoot, std::u16string>;  // folded, elements joined by "\"

  Key* find(platform::RegistryRoot root, const std::u16string& sub_key);
  Key& ensure(platform::RegistryRoot root, const std::u16string& sub_key);

  std::mutex mutex_;
  std::map<Path, Key> keys_;
};
