// The sound profile of the top bar and the profiles menu over the device's
// sound store. Without a store the profile reads silent and cannot change.
#pragma once
#include <cstdint>

// Profile numbers used across the launcher.
constexpr int profile_ring = 0;
constexpr int profile_vibrate = 1;
constexpr int profile_silent = 2;

// Silent for no sound, vibrate for vibration, ring for anything else
// (a sound or a sound file).
int profile_of_sound_type(uint32_t type);
// Ring and vibrate as given; every other number means silent.
uint32_t sound_type_of_profile(int profile);

int get_sound_profile();
// Ring and vibrate as given; every other number means silent.
void set_sound_profile(int profile);
