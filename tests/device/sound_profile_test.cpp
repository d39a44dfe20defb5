/*
 * Tests the mapping between a sound type, held by a replaceable SoundStore, and a profile number,
 * in both directions. Cases run against an in-memory fake, against no store, and against the
 * default store, which keeps the type in the registry. TearDown puts the default store back, so a
 * fake installed by one test never reaches the next.
 */
#include "device/sound_profile.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/registry.h"
#include "device/sound_store.h"
#include "support/scoped_registry.h"

namespace {

const std::u16string sound_key = u"HKEY_CURRENT_USER\\System\\Sound";

class FakeSoundStore : public SoundStore {
 public:
  // Keeps the type in memory, so a test can set it directly and read back what set_sound_profile
  // wrote.
  uint32_t sound_type() override { return type; }
  void set_sound_type(uint32_t t) override { type = t; }
  uint32_t type = 0;
};

class SoundProfileTest : public ::testing::Test {
 protected:
  void TearDown() override { restore_sound_store(); }
};

TEST_F(SoundProfileTest, SoundTypeGivesTheProfile) {
  auto store = std::make_shared<FakeSoundStore>();
  set_sound_store(store);
  struct Case {
    uint32_t type;
    int profile;
  } cases[] = {{sound_on, profile_ring},     {sound_file, profile_ring},
               {sound_vibrate, profile_vibrate}, {sound_none, profile_silent},
               {4, profile_ring},                      {0xFFFFFFFF, profile_ring}};
  // Types 4 and 0xFFFFFFFF are unknown and fall back to the ring profile.
  for (const Case& c : cases) {
    store->type = c.type;
    EXPECT_EQ(get_sound_profile(), c.profile) << c.type;
  }
}

TEST_F(SoundProfileTest, ProfileSetsTheSoundType) {
  auto store = std::make_shared<FakeSoundStore>();
  set_sound_store(store);
  struct Case {
    int profile;
    uint32_t type;
  } cases[] = {{0, sound_on},   {1, sound_vibrate}, {2, sound_none},
               {7, sound_none}, {-1, sound_none}};
  for (const Case& c : cases) {
    // The type is reset to sound_file before each case, so a case passes only if set_sound_profile
    // actually wrote the expected type.
    store->type = sound_file;
    set_sound_profile(c.profile);
    EXPECT_EQ(store->type, c.type) << c.profile;
  }
}

// With no store, reads give silent and writes are dropped; the empty key shows nothing reached the
// registry.
TEST_F(SoundProfileTest, WithoutAStoreTheProfileIsSilentAndStays) {
  ScopedRegistry reg;
  set_sound_store(nullptr);
  EXPECT_EQ(get_sound_profile(), profile_silent);
  set_sound_profile(profile_ring);
  EXPECT_EQ(get_sound_profile(), profile_silent);
  EXPECT_TRUE(enum_values(sound_key).empty());
}

TEST_F(SoundProfileTest, DeviceStoreKeepsTheModeInTheRegistry) {
  LogCapture capture;
  restore_sound_store();
  EXPECT_EQ(get_sound_profile(), profile_ring);  // nothing stored yet: sounds on

  write_dword(sound_key, u"Type", sound_file);
  EXPECT_EQ(get_sound_profile(), profile_ring);
  set_sound_profile(7);
  uint32_t type = 0;
  ASSERT_TRUE(read_dword(sound_key, u"Type", type));
  EXPECT_EQ(type, sound_none);
  EXPECT_EQ(get_sound_profile(), profile_silent);
  set_sound_profile(profile_vibrate);
  EXPECT_EQ(get_sound_profile(), profile_vibrate);

  write_string(sound_key, u"Type", u"3");  // not a DWORD: as if nothing were stored
  EXPECT_EQ(get_sound_profile(), profile_ring);
  // Each read logs one line with the type it found; the missing value and the string value are
  // both logged as 0.
  EXPECT_EQ(capture.text(), "SndGetSound 0\nSndGetSound 1\nSndGetSound 3\nSndGetSound 2\nSndGetSound 0\n");
}

}  // namespace
