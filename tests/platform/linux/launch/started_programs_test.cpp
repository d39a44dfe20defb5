// Programs started for a desktop entry can be ended by the app ids of their
// windows until they have ended and been reaped, never afterwards.
#include "platform/linux/launch/started_programs.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "support/eventually.h"
#include "support/test_paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool runs(const fs::path& program) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    if (fs::read_symlink(entry.path() / "exe", error) == program) return true;
  }
  return false;
}

TEST(StartedPrograms, EndedByAppIdUntilReaped) {
  TempDir dir;
  const fs::path sleeper = dir / "remembered-sleeper";
  fs::copy_file("/bin/sleep", sleeper);
  ASSERT_TRUE(spawn_remembered({sleeper.string(), "600"}, "", {"org.example.Sleeper", "Sleeper-Class"}));
  ASSERT_TRUE(eventually_within([&] { return runs(sleeper); }));

  EXPECT_FALSE(signal_started_program("", SIGKILL));
  EXPECT_FALSE(signal_started_program("sleeper", SIGKILL)) << "only the whole app id names it";
  EXPECT_TRUE(signal_started_program("sleeper-class", 0)) << "app ids compare without regard to case";
  EXPECT_TRUE(signal_started_program("ORG.EXAMPLE.SLEEPER", SIGKILL));
  EXPECT_TRUE(eventually_within([&] { return !runs(sleeper); }));
  EXPECT_TRUE(eventually_within([] { return !signal_started_program("org.example.sleeper", 0); }))
      << "a reaped child is forgotten: its id may name another process now";
}

}  // namespace
}  // namespace platform
