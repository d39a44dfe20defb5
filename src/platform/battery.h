// The charge of the device's battery, from the kernel's power-supply devices.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The value given when there is no battery or its level cannot be read.
constexpr uint8_t battery_unknown = 255;

// Charge in percent (0..100) of the first system battery, or battery_unknown.
uint8_t battery_percent();

// The folder of power-supply devices, /sys/class/power_supply unless
// changed; tests point it at a fixture tree. An empty folder restores it.
void set_power_supply_folder(const std::string& folder);

}  // namespace platform
