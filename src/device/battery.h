// The battery gauge's value: the power service's percentage when the
// phone-state bridge keeps one in the registry, else the kernel's battery.
#pragma once

// The battery's charge as a fraction: percent x 0.01, so 0.0..1.0, and 2.55
// when the level is unknown (the gauge clamps it to full).
double battery_level();
