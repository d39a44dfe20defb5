// Writes of the phone-state values that skip what the registry already
// holds, so that a value is written (one transaction) only when it changes.
// Each returns true when the registry changed.
#pragma once
#include <cstdint>
#include <string>

bool set_state_dword(const std::u16string& key, const std::u16string& name, uint32_t value);
bool set_state_text(const std::u16string& key, const std::u16string& name, const std::u16string& text);
// Removes the value, so that readers fall back to their defaults.
bool remove_state_value(const std::u16string& key, const std::u16string& name);
// Removes the key with all its values.
bool remove_state_key(const std::u16string& key);
// The DWORD, or 0 when it is missing or of another type.
uint32_t state_dword(const std::u16string& key, const std::u16string& name);
