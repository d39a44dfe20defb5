/*
 * Tests battery_level and platform::battery_percent against a temporary power-supply folder with
 * one subfolder per device, each holding one file per attribute. The fixture points the platform
 * at that folder before each test and clears the setting afterwards, so the devices written with
 * add are the only ones seen.
 */
#include "device/battery.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/battery.h"
#include "support/test_paths.h"

namespace {

// One power-supply device: attribute file name -> contents.
using Device = std::map<std::string, std::string>;

class BatteryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_power_supply_folder(dir_.path().string()); }
  void TearDown() override { platform::set_power_supply_folder(""); }

  void add(const std::string& name, const Device& attributes) {
    // Creates the device subfolder with one file per attribute; writing again replaces the earlier
    // contents, which the case loop below relies on.
    for (const auto& [file, text] : attributes) write_bytes(dir_ / name / file, text);
  }

  TempDir dir_;
};

TEST_F(BatteryTest, NoFolderOrNoBatteryIsUnknown) {
  platform::set_power_supply_folder((dir_ / "missing").string());
  // With no battery the level is 2.55, the unknown percent 255 scaled by 0.01 like every other
  // percent (57 reads as 0.57).
  EXPECT_DOUBLE_EQ(battery_level(), 2.55);
  platform::set_power_supply_folder(dir_.path().string());
  EXPECT_DOUBLE_EQ(battery_level(), 2.55);
  add("AC", {{"type", "Mains\n"}, {"online", "1\n"}});
  // A mains supply alone still counts as no battery.
  EXPECT_EQ(platform::battery_percent(), platform::battery_unknown);
}

TEST_F(BatteryTest, CapacityOfTheFirstSystemBattery) {
  add("AC", {{"type", "Mains\n"}});
  add("ABC-mouse", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "10\n"}});
  add("BAT0", {{"type", "Battery\n"}, {"present", "0\n"}, {"capacity", "20\n"}});
  add("BAT1", {{"type", "Battery\n"}, {"capacity", "57\n"}});
  add("BAT2", {{"type", "Battery\n"}, {"capacity", "99\n"}});
  // The mouse's Device scope and BAT0's present 0 exclude both, so BAT1 is taken before BAT2 and
  // reads 57 percent.
  EXPECT_DOUBLE_EQ(battery_level(), 0.57);
}

TEST_F(BatteryTest, UnreadableCapacityMovesOnToTheNextBattery) {
  struct Case {
    std::string capacity;
    uint8_t percent;
  } cases[] = {{"57\n", 57}, {"0\n", 0}, {"100", 100}, {"120\n", 100},
               {"", 42},     {"abc\n", 42}, {"-5\n", 42}, {"5x\n", 42}};
  for (const Case& c : cases) {
    add("BAT0", {{"type", "Battery\n"}, {"capacity", c.capacity}});
    add("BAT1", {{"type", "Battery\n"}, {"capacity", "42\n"}});
    EXPECT_EQ(platform::battery_percent(), c.percent) << "capacity '" << c.capacity << "'";
  }
}

}  // namespace
