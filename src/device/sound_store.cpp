/*
 * Holds the installed SoundStore in a function-local static that starts as the registry store.
 * Replacing or restoring the store swaps that shared pointer, and sound_store hands out a raw
 * pointer without sharing ownership.
 */
#include "device/sound_store.h"

#include "platform/registry.h"

namespace {

const std::u16string sound_key = u"HKEY_CURRENT_USER\\System\\Sound";

class RegistrySoundStore : public SoundStore {
 public:
  uint32_t sound_type() override {
    // Preset to sound_on, the value the header gives for a missing registry value.
    uint32_t type = sound_on;
    read_dword(sound_key, u"Type", type);
    return type;
  }
  void set_sound_type(uint32_t type) override { write_dword(sound_key, u"Type", type); }
};

std::shared_ptr<SoundStore>& installed_store() {
  static std::shared_ptr<SoundStore> store = make_registry_sound_store();
  return store;
}

}  // namespace

std::shared_ptr<SoundStore> make_registry_sound_store() { return std::make_shared<RegistrySoundStore>(); }

// The pointer is good only until set_sound_store or restore_sound_store replaces the store.
SoundStore* sound_store() { return installed_store().get(); }

void set_sound_store(std::shared_ptr<SoundStore> store) { installed_store() = std::move(store); }

void restore_sound_store() { installed_store() = make_registry_sound_store(); }
