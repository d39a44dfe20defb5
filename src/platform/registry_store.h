// The registry store: keys under four roots holding typed values. The program
// uses the SQLite store (platform/linux/registry/); tests may install an
// in-memory one. Key paths and value names compare case-insensitively.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryRoot { classes_root, local_machine, users, current_user };

// Value types as the original platform numbers them.
enum class RegistryType : uint32_t {
  none = 0, sz = 1, expand_sz = 2, binary = 3, dword = 4, multi_sz = 7,
};

struct RegistryValue {
  RegistryType type = RegistryType::none;
  std::vector<uint8_t> data;  // raw bytes as stored (REG_SZ: UTF-16LE with its NUL)
};

// One change of a batch: a key to create, or a value to set in its key.
struct RegistryWrite {
  RegistryRoot root = RegistryRoot::current_user;
  std::u16string sub_key;
  std::optional<std::u16string> value_name;  // none: the key only
  RegistryValue value;
};

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  // Creates the key (and its parents) when missing; false when the store fails.
  virtual bool create_key(RegistryRoot root, const std::u16string& sub_key) = 0;
  virtual bool key_exists(RegistryRoot root, const std::u16string& sub_key) = 0;
  // Creates the key when missing (a read opens with "create").
  virtual std::optional<RegistryValue> get_value(RegistryRoot root, const std::u16string& sub_key,
                                                 const std::u16string& name) = 0;
  virtual bool set_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name,
                         const RegistryValue& value) = 0;
  virtual bool delete_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name) = 0;
  // Deletes the key with all its sub-keys and values.
  virtual bool delete_key(RegistryRoot root, const std::u16string& sub_key) = 0;
  // Names in a stable order; an absent key gives an empty list.
  virtual std::vector<std::u16string> subkeys(RegistryRoot root, const std::u16string& sub_key) = 0;
  virtual std::vector<std::u16string> value_names(RegistryRoot root, const std::u16string& sub_key) = 0;
};

// The process-wide store: the SQLite database of $VANTORO_REGISTRY (default
// $XDG_CONFIG_HOME/vantoro/registry.db), opened on first use.
RegistryStore& registry_store();
// Replaces the process-wide store (tests); null restores the default. Not
// while other threads use the store.
void set_registry_store(std::shared_ptr<RegistryStore> store);
// As set_registry_store; returns the store it replaces (null for the default).
std::shared_ptr<RegistryStore> replace_registry_store(std::shared_ptr<RegistryStore> store);

// The case fold under which key names and value names compare equal.
std::u16string fold_registry_name(std::u16string_view name);

}  // namespace platform
