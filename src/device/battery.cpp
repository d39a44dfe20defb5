#include "device/battery.h"

#include "device/state_keys.h"
#include "platform/registry.h"
#include "platform/battery.h"

// The power service's percentage, kept in the registry by the phone-state
// bridge, comes first; the kernel's devices are read without it.
double battery_level() {
  uint32_t percent = 0;
  if (read_dword(state_keys::battery, state_keys::battery_percent, percent)) return percent * 0.01;
  return platform::battery_percent() * 0.01;
}
