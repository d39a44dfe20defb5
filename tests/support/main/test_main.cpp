// The main of every test program. Before any test runs, the program gets a
// home of its own in a fresh temporary folder: HOME, the XDG folders, the
// runtime folder, the registry and the power queue. However a test program
// is started (by ctest or by hand), it never reads or writes the user's own
// configuration, data, log or registry, nor hands over to a launcher the
// user is running. Programs the tests start inherit the same home; a test
// program started by another one keeps the home it was given.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr char kMarker[] = "VANTORO_TEST_PRIVATE_HOME";

class PrivateHome {
 public:
  PrivateHome() {
    if (getenv(kMarker)) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      perror("vantoro tests: no private home");
      _exit(1);
    }
    root_ = pattern;
    const std::string home = root_ + "/home";
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + "/.config");
    set("XDG_DATA_HOME", home + "/.local/share");
    set("XDG_STATE_HOME", home + "/.local/state");
    set("XDG_CACHE_HOME", home + "/.cache");
    set("XDG_RUNTIME_DIR", root_ + "/run");
    set("VANTORO_REGISTRY", home + "/.config/vantoro/registry.db");
    // No bus at all unless a test starts its own.
    set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + root_ + "/no-system-bus");
    set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root_ + "/no-session-bus");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(root_ + "/run");
    chmod((root_ + "/run").c_str(), 0700);
    set(kMarker, root_);
  }
  ~PrivateHome() {
    if (root_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  static void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

  std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
  const PrivateHome home;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
