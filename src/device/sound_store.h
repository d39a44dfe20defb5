// The device-wide sound mode for all events, as the shell's sound types.
// A device may have no such store at all; callers then fall back.
#pragma once
#include <cstdint>
#include <memory>

// Shell sound types; a store may also hold other numbers.
constexpr uint32_t sound_on = 0;
constexpr uint32_t sound_file = 1;
constexpr uint32_t sound_vibrate = 2;
constexpr uint32_t sound_none = 3;

class SoundStore {
 public:
  virtual ~SoundStore() = default;
  virtual uint32_t sound_type() = 0;
  virtual void set_sound_type(uint32_t type) = 0;
};

// The device's store, or null on a device without one. The device's own store
// is the DWORD "Type" under HKEY_CURRENT_USER\System\Sound (sound_on when
// missing), which the device's other programs (a settings panel, a bridge to
// the audio system) read and write too.
SoundStore* sound_store();
// A new store over the registry value, whichever store is installed.
std::shared_ptr<SoundStore> make_registry_sound_store();
// Replaces the store (the phone-state bridge puts one that also tells the
// feedback service; tests put fakes); null stands for a device without one.
void set_sound_store(std::shared_ptr<SoundStore> store);
// Puts the device's own store back.
void restore_sound_store();
