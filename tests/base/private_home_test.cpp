// Every test program runs in a home of its own, however it is started: the
// user's configuration, data, log, registry and running launcher stay out of
// reach (tests/support/main/test_main.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/user_folders.h"

namespace {

bool inside(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.compare(0, folder.size() + 1, folder + "/") == 0;
}

TEST(TestPrograms, RunInAHomeOfTheirOwn) {
  const char* root = std::getenv("VANTORO_TEST_PRIVATE_HOME");
  ASSERT_NE(root, nullptr);
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                           "XDG_RUNTIME_DIR", "VANTORO_REGISTRY"}) {
    const char* value = std::getenv(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(inside(value, root)) << name << "=" << value;
  }
  EXPECT_TRUE(inside(home_folder(), root));
  EXPECT_TRUE(inside(config_home(), root));
  EXPECT_TRUE(inside(state_home(), root));
}

}  // namespace
