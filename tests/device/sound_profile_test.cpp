#include "device/sound_profile.h"

#include <gtest/gtest.h>

#include "log_capture.h"
#include "model/registry.h"
#include "platform/sound_store.h"
#include "support/scoped_registry.h"

namespace {

const std::u16string sound_key = u"HKEY_CURRENT_USER\\System\\Sound";

class FakeSoundStore : public platform::SoundStore {
 public:
  uint32_t sound_type() override { return type; }
  void set_sound_type(uint32_t t) override { type = t; }
  uint32_t type = 0;
};

class SoundProfileTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::restore_sound_store(); }
};

TEST_F(SoundProfileTest, SoundTypeGivesTheProfile) {
  auto store = std::make_shared<FakeSoundStore>();
  platform::set_sound_store(store);
  struct Case {
    uint32_t type;
    int profile;
  } cases[] = {{platform::sound_on, profile_ring},     {platform::sound_file, profile_ring},
               {platform::sound_vibrate, profile_vibrate}, {platform::sound_none, profile_silent},
               {4, profile_ring},                      {0xFFFFFFFF, profile_ring}};
  for (const Case& c : cases) {
    store->type = c.type;
    EXPECT_EQ(get_sound_profile(), c.profile) << c.type;
  }
}

TEST_F(SoundProfileTest, ProfileSetsTheSoundType) {
  auto store = std::make_shared<FakeSoundStore>();
  platform::set_sound_store(store);
  struct Case {
    int profile;
    uint32_t type;
  } cases[] = {{0, platform::sound_on},   {1, platform::sound_vibrate}, {2, platform::sound_none},
               {7, platform::sound_none}, {-1, platform::sound_none}};
  for (const Case& c : cases) {
    store->type = platform::sound_file;
    set_sound_profile(c.profile);
    EXPECT_EQ(store->type, c.type) << c.profile;
  }
}

TEST_F(SoundProfileTest, WithoutAStoreTheProfileIsSilentAndStays) {
  ScopedRegistry reg;
  platform::set_sound_store(nullptr);
  EXPECT_EQ(get_sound_profile(), profile_silent);
  set_sound_profile(profile_ring);
  EXPECT_EQ(get_sound_profile(), profile_silent);
  EXPECT_TRUE(enum_values(sound_key).empty());
}

TEST_F(SoundProfileTest, DeviceStoreKeepsTheModeInTheRegistry) {
  LogCapture capture;
  platform::restore_sound_store();
  EXPECT_EQ(get_sound_profile(), profile_ring);  // nothing stored yet: sounds on

  write_dword(sound_key, u"Type", platform::sound_file);
  EXPECT_EQ(get_sound_profile(), profile_ring);
  set_sound_profile(7);
  uint32_t type = 0;
  ASSERT_TRUE(read_dword(sound_key, u"Type", type));
  EXPECT_EQ(type, platform::sound_none);
  EXPECT_EQ(get_sound_profile(), profile_silent);
  set_sound_profile(profile_vibrate);
  EXPECT_EQ(get_sound_profile(), profile_vibrate);

  write_string(sound_key, u"Type", u"3");  // not a DWORD: as if nothing were stored
  EXPECT_EQ(get_sound_profile(), profile_ring);
  EXPECT_EQ(capture.text(), "SndGetSound 0\nSndGetSound 1\nSndGetSound 3\nSndGetSound 2\nSndGetSound 0\n");
}

}  // namespace
