#include "device/battery.h"

#include "platform/battery.h"

double battery_level() { return platform::battery_percent() * 0.01; }
