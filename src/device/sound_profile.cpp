/*
 * Translates between the launcher's profile numbers and the store's sound types, logs each type it
 * reads, and falls back to silent when no store is installed.
 */
#include "device/sound_profile.h"

#include "device/sound_store.h"
#include "base/log.h"

int profile_of_sound_type(uint32_t type) {
  if (type == sound_none) return profile_silent;
  if (type == sound_vibrate) return profile_vibrate;
  return profile_ring;
}

uint32_t sound_type_of_profile(int profile) {
  // Profile 5, for example, maps to sound_none, so it reads back as silent.
  return profile == profile_ring ? sound_on : profile == profile_vibrate ? sound_vibrate : sound_none;
}

int get_sound_profile() {
  SoundStore* store = sound_store();
  if (!store) return profile_silent;
  uint32_t type = store->sound_type();
  log() << "SndGetSound " << static_cast<int32_t>(type) << "\n";
  return profile_of_sound_type(type);
}

void set_sound_profile(int profile) {
  SoundStore* store = sound_store();
  if (!store) return;
  store->set_sound_type(sound_type_of_profile(profile));
}
