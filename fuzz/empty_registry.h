// A registry without values for fuzz targets: the log stays off, and the
// fuzzer neither touches the user's registry nor spends its time in a database.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/registry_store.h"

class EmptyRegistry : public platform::RegistryStore {
 public:
  using Root = platform::RegistryRoot;
  bool create_key(Root, const std::u16string&) override { return true; }
  bool key_exists(Root, const std::u16string&) override { return false; }
  std::optional<platform::RegistryValue> get_value(Root, const std::u16string&, const std::u16string&) override {
    return std::nullopt;
  }
  bool set_value(Root, const std::u16string&, const std::u16string&, const platform::RegistryValue&) override {
    return false;
  }
  bool delete_value(Root, const std::u16string&, const std::u16string&) override { return false; }
  bool delete_key(Root, const std::u16string&) override { return false; }
  std::vector<std::u16string> subkeys(Root, const std::u16string&) override { return {}; }
  std::vector<std::u16string> value_names(Root, const std::u16string&) override { return {}; }
};
