/*
 * Tests PowerMessager, which reads power records from a message queue, logs one line for each
 * readable record and raises the global unattended_seen on unattended transitions. Each test
 * builds a messager on its own queue name, starts it, posts records and waits with eventually.
 * Destroying the messager stops its worker, and after that posting to its queue fails. The fixture
 * sets a German locale so the time in each line has the two-digit 24-hour form the stamp pattern
 * expects.
 */
#include "device/power_messager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "support/log_capture.h"
#include "power_test_support.h"

namespace {

using std::chrono::steady_clock;

// "PowerMessager " and the time with seconds in the test's locale.
const std::string stamp = "PowerMessager \\d\\d:\\d\\d:\\d\\d ";

int count_lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class PowerMessagerTest : public ::testing::Test {
 protected:
  // unattended_seen is global and outlives each test, so every test starts it at 0.
  void SetUp() override { unattended_seen = 0; }

  ScopedEnv locale_{"LC_ALL", "de_DE.UTF-8"};
  LogCapture log_;
  std::string queue_ = test_queue_name();
};

TEST_F(PowerMessagerTest, LogsEachNotificationAndSeesTheUnattendedState) {
  {
    PowerMessager messager(queue_);
    ASSERT_TRUE(messager.has_queue());
    ASSERT_TRUE(messager.start());
    std::string error;
    // Fifteen 0xFF bytes leave no log line: the three lines awaited below are the ready line,
    // PBT_RESUME and M=64.
    ASSERT_TRUE(platform::post_power_record(queue_, std::vector<uint8_t>(15, 0xFF), error)) << error;
    ASSERT_TRUE(post(queue_, {power::resume, power::state_on, u"on"}));
    // Message 0x40 has no name and is logged as its number, M=64.
    ASSERT_TRUE(post(queue_, {0x40, 0, u""}));
    ASSERT_TRUE(eventually([&] { return count_lines(log_.text()) == 3; }));
    EXPECT_EQ(unattended_seen, 0);
    // Flag bits beyond the state are logged in decimal: 0x02000000 appears as F=33554432.
    ASSERT_TRUE(post(queue_, {power::transition, power::state_unattended | 0x02000000, u"unattended"}));
    ASSERT_TRUE(eventually([] { return unattended_seen == 1; }));
  }
  std::regex expected("PowerMessagers ready\n" + stamp + "PBT_RESUME POWER_STATE_ON \n" + stamp + "M=64 \n" + stamp +
                      "PBT_TRANSITION POWER_STATE_UNATTENDED F=33554432 \n");
  EXPECT_TRUE(std::regex_match(log_.text(), expected)) << log_.text();
}

TEST_F(PowerMessagerTest, EveryUnattendedNotificationRaisesTheFlagAgain) {
  PowerMessager messager(queue_);
  ASSERT_TRUE(messager.start());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(post(queue_, {power::transition, power::state_unattended, u"unattended"}));
    ASSERT_TRUE(eventually([] { return unattended_seen == 1; })) << i;
    unattended_seen = 0;  // as the lock screen does when it shows
  }
}

// The worker waits for records without a time-out; the stop wakes it.
TEST_F(PowerMessagerTest, StopsAtOnceWhenNothingArrives) {
  auto messager = std::make_unique<PowerMessager>(queue_);
  ASSERT_TRUE(messager->start());
  // Gives the worker time to block in its read before the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto begin = steady_clock::now();
  messager.reset();
  // The stop wakes the waiting read instead of waiting for a record, so it takes well under half a
  // second.
  EXPECT_LT(steady_clock::now() - begin, std::chrono::milliseconds(500));
  EXPECT_FALSE(post(queue_, {power::resume, power::state_on, u"on"}));  // the queue went with it
}

TEST_F(PowerMessagerTest, WithoutAQueueItLogsTheErrorAndStillStops) {
  {
    PowerMessager messager("not a queue name");
    EXPECT_FALSE(messager.has_queue());
    // start still succeeds without a queue; the worker runs and only logs the error.
    ASSERT_TRUE(messager.start());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(messager.running());
  }
  std::string text = log_.text();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "PowerMessagers error 1\n");
}

}  // namespace
