#include "device/sound_profile.h"

#include "model/log.h"
#include "platform/sound_store.h"

int get_sound_profile() {
  platform::SoundStore* store = platform::sound_store();
  if (!store) return profile_silent;
  uint32_t type = store->sound_type();
  log() << "SndGetSound " << static_cast<int32_t>(type) << "\n";
  if (type == platform::sound_none) return profile_silent;
  if (type == platform::sound_vibrate) return profile_vibrate;
  return profile_ring;
}

void set_sound_profile(int profile) {
  platform::SoundStore* store = platform::sound_store();
  if (!store) return;
  uint32_t type = profile == profile_ring      ? platform::sound_on
                  : profile == profile_vibrate ? platform::sound_vibrate
                                               : platform::sound_none;
  store->set_sound_type(type);
}
