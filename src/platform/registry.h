// The six registry operations. Every path is a full key path such as
// u"HKEY_CURRENT_USER\\Software\\ORBA"; the store behind them is the
// process-wide RegistryStore (platform/registry_store.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry_store.h"

struct KeyPath {
  platform::RegistryRoot root;
  std::u16string sub_key;
};

// Plain prefix test on the four root names; the character after the root name
// is skipped whatever it is. No root: every operation fails.
std::optional<KeyPath> split_key_path(const std::u16string& path);

bool read_string(const std::u16string& path, const std::u16string& value_name, std::u16string& out);
bool read_dword(const std::u16string& path, const std::u16string& value_name, uint32_t& out);
bool write_string(const std::u16string& path, const std::u16string& value_name, const std::u16string& text);
bool write_dword(const std::u16string& path, const std::u16string& value_name, uint32_t number);
std::vector<std::u16string> enum_subkeys(const std::u16string& path);
std::vector<std::u16string> enum_values(const std::u16string& path);

// The log switch of the programs: the DWORD "Log" under
// HKEY_CURRENT_USER\Software\ORBA is not 0. Installed with set_log_switch.
bool log_switch_in_registry();
