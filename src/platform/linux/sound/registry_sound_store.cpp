// The sound mode kept as a DWORD in the registry, where the device's other
// programs (a settings panel, a bridge to the audio system) read and write it.
#include <vector>

#include "platform/registry_store.h"
#include "platform/sound_store.h"

namespace platform {
namespace {

const std::u16string sound_key = u"System\\Sound";
const std::u16string type_value = u"Type";

class RegistrySoundStore : public SoundStore {
 public:
  uint32_t sound_type() override {
    auto value = registry_store().get_value(RegistryRoot::current_user, sound_key, type_value);
    if (!value || value->type != RegistryType::dword || value->data.size() != 4) return sound_on;
    const std::vector<uint8_t>& d = value->data;
    return d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24;
  }

  void set_sound_type(uint32_t type) override {
    RegistryValue value{RegistryType::dword,
                        {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
                         static_cast<uint8_t>(type >> 16), static_cast<uint8_t>(type >> 24)}};
    registry_store().set_value(RegistryRoot::current_user, sound_key, type_value, value);
  }
};

std::shared_ptr<SoundStore>& installed_store() {
  static std::shared_ptr<SoundStore> store = std::make_shared<RegistrySoundStore>();
  return store;
}

}  // namespace

SoundStore* sound_store() { return installed_store().get(); }

void set_sound_store(std::shared_ptr<SoundStore> store) { installed_store() = std::move(store); }

void restore_sound_store() { installed_store() = std::make_shared<RegistrySoundStore>(); }

}  // namespace platform
