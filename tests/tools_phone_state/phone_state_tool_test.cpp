/*
 * Runs vantoro-phone-state as a background process against a fake phone bus and a scoped registry
 * database. The first test starts a modem and a program on the bus and waits for the tool to
 * publish the operator name. It then sends a launcher entry and waits for a badge, and after
 * stopping the tool it checks that badges are removed while the operator name remains. The second
 * test checks that --help exits 0 and that any other argument exits 2 with the usage on standard
 * error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/state_keys.h"
#include "device/state_monitors.h"
#include "platform/registry.h"
#include "support/background_process.h"
#include "support/phone_bus.h"
#include "support/run_program.h"
#include "support/scoped_registry.h"

namespace {

const std::string tool = VANTORO_BINARY_DIR "/bin/vantoro-phone-state";

// Polls done every 10 ms and returns false once the deadline passes without it holding.
bool within_seconds(int seconds, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(PhoneStateTool, KeepsTheValuesUntilStoppedAndDropsTheBadgesThen) {
  ScopedRegistry registry;
  // Points the tool at the scoped database, so the in-process reads below see what it writes.
  ScopedEnv database("VANTORO_REGISTRY", registry.path().c_str());
  PhoneBus bus;
  bus.start_modem("Vantel", 40);
  bus.start_program("org.example.Mail");
  TempDir folder;
  BackgroundProcess program({tool}, folder / "out.txt");
  EXPECT_TRUE(within_seconds(10, [] { return operator_name(u"") == u"Vantel"; })) << read_bytes(folder / "out.txt");
  bus.send_launcher_entry("org.example.Mail", "application://org.example.Mail.desktop",
                          "{'count': <int64 4>, 'count-visible': <true>}");
  EXPECT_TRUE(within_seconds(10, [] { return !enum_values(state_keys::badges).empty(); }));
  EXPECT_EQ(program.stop(), 0);
  EXPECT_TRUE(enum_values(state_keys::badges).empty()) << "badges belong to the programs of a running bridge";
  EXPECT_EQ(operator_name(u""), u"Vantel") << "the last word of the modem stays";
}

TEST(PhoneStateTool, UsageOnAnyArgument) {
  EXPECT_EQ(run_program({tool, "--help"}).status, 0);
  const ProgramRun wrong = run_program({tool, "now"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("usage: vantoro-phone-state"), std::string::npos);
}

}  // namespace
